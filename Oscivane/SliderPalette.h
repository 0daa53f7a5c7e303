/*
 * Builds a palette of fixed colours and returns it by value, so each caller owns its copy and can
 * change it without affecting the other slider.
 */
#ifndef OSCIVANE_SLIDERPALETTE_H
#define OSCIVANE_SLIDERPALETTE_H

#include <QColor>
#include <QPalette>

// The palette both sliders draw their groove and handles with; they differ
// only in the text and base colours.
inline QPalette makeSliderPalette(const QColor &text, const QColor &base)
{
    QPalette palette;
    // setColor without a colour group sets the active, inactive and disabled groups alike, so
    // these roles do not change when a slider is disabled or its window loses focus.
    palette.setColor(QPalette::WindowText, QColor(0, 170, 127));
    palette.setColor(QPalette::Button, QColor(236, 233, 216));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(241, 239, 226));
    palette.setColor(QPalette::Dark, QColor(172, 168, 153));
    palette.setColor(QPalette::Mid, QColor(157, 155, 143));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    // Together with Text, one of the two roles taken from the caller.
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Shadow, QColor(113, 111, 100));
    palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    return palette;
}

#endif

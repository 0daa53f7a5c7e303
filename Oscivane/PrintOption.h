#ifndef OSCIVANE_PRINTOPTION_H
#define OSCIVANE_PRINTOPTION_H

// Page margins (logical page units) and switches of a print of the wave view.
// The frame sets these defaults once; every print and preview uses them.
struct PrintOption
{
    double leftMargin = 20.0;
    double topMargin = 20.0;
    double rightMargin = 20.0;
    double bottomMargin = 20.0;
    bool colorPrint = true;     // channels' own print colours (false: black)
    bool rangeOnly = false;     // only the time range between Line B and Line C
    bool printAnalog = true;
    bool printDigital = true;
    bool printTimeAxis = true;  // above and below the traces
    bool printNames = true;     // both name columns
    bool printFooter = true;    // separator lines, title, page number
    bool landscape = true;
};

#endif

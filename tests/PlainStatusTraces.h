#ifndef OSCIVANE_TESTS_PLAINSTATUSTRACES_H
#define OSCIVANE_TESTS_PLAINSTATUSTRACES_H

#include "GuiSupport.h"

#include <QVector>

class CComtradeFile;
class QPainter;

namespace guisupport {

// The status traces drawn the plain way: every sample from the first, a
// few lines each, exactly as the rows are defined. What the status pane
// draws must equal it pixel for pixel.
void plainTraces(QPainter &p, const CComtradeFile &rec, int hScroll, int vScroll);

// Eight channels whose states cover what a trace can meet: random runs,
// a state change at every sample, long runs, constant states, states
// ending before the samples do, and a channel with three state values.
TestRecording patterns(const QVector<int> &counts, const QVector<double> &rates);

} // namespace guisupport

#endif

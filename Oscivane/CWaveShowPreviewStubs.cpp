// Placeholder body of the print preview until it is implemented.
#include "CWaveShow.h"

void CWaveShow::PreviewShow(QWidget *) {}

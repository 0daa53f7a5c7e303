// Placeholder bodies of the image export and region copy until they are
// implemented.
#include "CWaveShow.h"

void CWaveShow::SaveWaveGraph() {}
void CWaveShow::CopyRegionToClipboard() {}

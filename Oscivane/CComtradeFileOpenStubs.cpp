// Placeholders of opening, display preparation and low-rate expansion, so
// that the recording links before they are written.
#include "CComtradeFile.h"

bool CComtradeFile::Open(const QString &, const QString &)
{
    return false;
}

bool CComtradeFile::ReadHeaderFile()
{
    headerText.clear();
    return true;
}

void CComtradeFile::PrepareDisplay()
{
}

bool CComtradeFile::ExpandLowRateSegments()
{
    return true;
}

int CComtradeFile::SegmentPhases(double *, qint64)
{
    return 0;
}

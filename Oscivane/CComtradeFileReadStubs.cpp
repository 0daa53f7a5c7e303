// Placeholders of the configuration and data file readers, so that the
// recording links before they are written. Each fails without a message.
#include "CComtradeFile.h"

bool CComtradeFile::ReadConfigFile()
{
    return false;
}

bool CComtradeFile::ReadDataFile()
{
    return false;
}

bool CComtradeFile::ReadStampedDataFile()
{
    return false;
}

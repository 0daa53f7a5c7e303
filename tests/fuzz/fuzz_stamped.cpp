// Time-stamped data file reader (nrates 0; .DAT, ASCII and BINARY), with the
// segments rebuilt from the stamps, then the low-rate expansion (stamps far
// apart make segments of 50 Hz and less) and the display preparation.
//
// Input: a 5-byte header, then the data file's bytes.
//   [0]      bit 0 ASCII, bit 1 expand low-rate segments
//   [1]      analog channels (mod 9), [2] status channels (mod 33)
//   [3..4]   sample count, little-endian (mod 1024; 0 is refused)
#include "CComtradeFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto configure = [data](CComtradeFile &file) {
        file.isTimeStamped = true;
        file.stampedSampleCount = (data[3] | (data[4] << 8)) % 1024;
    };
    fuzzsupport::readDataInput(data, size, 5, configure, &CComtradeFile::ReadStampedDataFile,
                               size > 0 && (data[0] & 2));
    return 0;
}

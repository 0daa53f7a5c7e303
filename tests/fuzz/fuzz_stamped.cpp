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
    const size_t header = 5;
    if (size < header)
        return 0;
    auto file = std::make_unique<CComtradeFile>();
    file->isAscii = data[0] & 1;
    file->isTimeStamped = true;
    fuzzsupport::addChannels(*file, data[1] % 9, data[2] % 33);
    file->stampedSampleCount = (data[3] | (data[4] << 8)) % 1024;
    file->datPath = fuzzsupport::writeInput("fuzz.dat", data + header, size - header);
    if (file->ReadStampedDataFile())
        fuzzsupport::afterRead(*file, data[0] & 2);
    return 0;
}

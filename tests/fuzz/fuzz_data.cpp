// Data file reader for fixed rates (.DAT, ASCII and BINARY), followed by the
// low-rate expansion and the display preparation with phasors.
//
// Input: a 9-byte header that stands for the configuration, then the data
// file's bytes.
//   [0]      bit 0 ASCII, bits 1-2 segments - 1 (1 to 3; 3 counts as 3),
//            bit 3 cumulative end samples, bit 4 expand low-rate segments,
//            bit 5 BaseCompute
//   [1]      analog channels (mod 9), [2] status channels (mod 33)
//   [3..5]   rate of each segment, from the table below
//   [6..8]   sample count (or end sample) of each segment (mod 128)
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "FuzzSupport.h"

namespace {

const double rates[8] = {1000, 50, 20, 600, 4000, 50.5, 0, 10000};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t header = 9;
    const uint8_t flags = size > 0 ? data[0] : 0;
    const auto configure = [data, flags](CComtradeFile &file) {
        file.cumulativeEndSamp = flags & 8;
        const int segments = std::min(3, 1 + ((flags >> 1) & 3));
        file.rateCount = segments;
        for (int k = 0; k < segments; ++k) {
            file.sampleRates.append(rates[data[3 + k] % 8]);
            file.segmentCounts.append(data[6 + k] % 128);
        }
        CWaveToolEnv::Instance()->BaseCompute = flags & 32;
    };
    fuzzsupport::readDataInput(data, size, header, configure, &CComtradeFile::ReadDataFile, flags & 16);
    return 0;
}

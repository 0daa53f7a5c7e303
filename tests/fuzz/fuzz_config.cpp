// Configuration reader (.CFG): any bytes as the file; on success the time
// base conversions must hold up as well.
#include "CComtradeFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto file = std::make_unique<CComtradeFile>();
    file->cfgPath = fuzzsupport::writeInput("fuzz.cfg", data, size);
    if (file->ReadConfigFile()) {
        const int total = file->TotalDots();
        file->DotToX(total / 2);
        file->XToDot(file->TotalWidth() / 2);
        file->TimeToDot(0);
        file->TimeToX(0.0);
    }
    return 0;
}

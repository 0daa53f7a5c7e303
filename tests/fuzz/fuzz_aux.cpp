// Recorder configuration document (.AUX, "DFRConfig" XML): any bytes.
#include "CLBQConfigFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CLBQConfigFile document;
    document.Load(fuzzsupport::writeInput("fuzz.aux", data, size));
    return 0;
}

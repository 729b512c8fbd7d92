// The plist reader: any bytes give a value or nothing, and what is read, once
// written, reads back equal.
#include <cstdint>
#include <string>

#include "engine/services/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    using zv::FileUtils;
    const zv::ValueMap map = FileUtils::getValueMapFromString(xml);
    const std::string written = FileUtils::getStringFromValueMap(map);
    zvfuzz::require(FileUtils::getValueMapFromString(written) == map, "a map reads back equal");
    const zv::ValueVector vector = FileUtils::getValueVectorFromString(xml);
    const std::string writtenVector = FileUtils::getStringFromValueVector(vector);
    zvfuzz::require(FileUtils::getValueVectorFromString(writtenVector) == vector, "an array reads back equal");
    return 0;
}

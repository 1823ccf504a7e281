#pragma once
#include <array>

// Converters between vertex-data formats, indexed [source][destination].
// Codes: 0 to 3 one to four floats, 4 four 32-bit integers, 14 four signed
// normalised bytes, 15 four bytes, 16 four unsigned normalised bytes; the
// other codes have no converter.
namespace Zarn::Render {

constexpr int kVertexDataFormats = 17;

// Converts count elements, stepping each address by its stride in bytes.
using VertexConverter = void (*)(const void* source, int sourceStride, void* destination, int destinationStride,
                                 int count);

using VertexConverterTable = std::array<std::array<VertexConverter, kVertexDataFormats>, kVertexDataFormats>;

// Null where no conversion exists.
extern const VertexConverterTable VertexConverters;

} // namespace Zarn::Render

// Layer data of Tiled maps written by the tests in each of Tiled's encodings (XML elements, CSV,
// base64, and base64 of zlib, gzip or zstd data), through the machine's own zlib and zstd.
#ifndef T2D2TEST_TILED_CODIFICA_H
#define T2D2TEST_TILED_CODIFICA_H

#include <cstdint>
#include <string>
#include <vector>

namespace t2d2test {

std::string Base64(const std::vector<unsigned char>& b);
// zlib's deflate at level 9; janela 15 gives a zlib stream, 31 a gzip one.
std::vector<unsigned char> Deflate(const std::vector<unsigned char>& in, int janela);

// The cell data of one layer in one encoding: {TMX data element, TMJ layer members}. enc is
// "xml", "csv", "base64", "zlib", "gzip" or "zstd"; XML has no TMJ form.
struct Codificado {
    std::string tmx, tmj;
};
Codificado Codifica(const std::string& enc, const std::vector<uint32_t>& ids);

}  // namespace t2d2test

#endif

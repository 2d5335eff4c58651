/*
 * Turns a list of tile ids into the layer data of a Tiled map in one encoding, as both a TMX data
 * element and the matching TMJ members. XML and CSV write the ids as text. The binary encodings
 * write each id as four little-endian bytes, then optionally compress them with zlib's deflate
 * (zlib or gzip wrapper) or with zstd, and then base64 the result.
 */
#include "tiled_codifica.h"

#include <zlib.h>
#include <zstd.h>

namespace t2d2test {

std::string Base64(const std::vector<unsigned char>& b)
{
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (size_t i = 0; i < b.size(); i += 3) {
        // Up to three input bytes are packed into 24 bits, with missing bytes counted as zero.
        uint32_t v = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? uint32_t(b[i + 1]) << 8 : 0) |
                   (i + 2 < b.size() ? b[i + 2] : 0);
        s += a[v >> 18 & 63];
        s += a[v >> 12 & 63];
        // One leftover byte gives two characters plus "==", and two give three plus "=": four
        // input bytes encode to eight characters ending in "==".
        s += i + 1 < b.size() ? a[v >> 6 & 63] : '=';
        s += i + 2 < b.size() ? a[v & 63] : '=';
    }
    return s;
}

static std::vector<unsigned char> BytesLE(const std::vector<uint32_t>& ids)
{
    std::vector<unsigned char> b;
    for (uint32_t v : ids)
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return b;
}

std::vector<unsigned char> Deflate(const std::vector<unsigned char>& in, int janela)
{
    z_stream s = {};
    // Window bits 15 give a zlib header; 31 (15 plus 16) gives a gzip wrapper.
    deflateInit2(&s, 9, Z_DEFLATED, janela, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus some slack lets the single Z_FINISH call finish inside this buffer; the
    // buffer is then cut to total_out.
    std::vector<unsigned char> out(deflateBound(&s, uLong(in.size())) + 32);
    s.next_in = const_cast<unsigned char*>(in.data());
    s.avail_in = uInt(in.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

static std::vector<unsigned char> Zstd(const std::vector<unsigned char>& in)
{
    std::vector<unsigned char> out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

Codificado Codifica(const std::string& enc, const std::vector<uint32_t>& ids)
{
    std::string csv, arr;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The ids are separated by commas without spaces: {1,0,5} becomes "1,0,5".
        csv += (i ? "," : "") + std::to_string(ids[i]);
    }
    if (enc == "xml") {
        std::string t = "<data>";
        for (uint32_t v : ids)
            t += v ? "<tile gid=\"" + std::to_string(v) + "\"/>" : "<tile/>";
        return {t + "</data>", ""};
    }
    if (enc == "csv")
        return {"<data encoding=\"csv\">\n" + csv + "\n</data>", "\"data\":[" + csv + "]"};
    std::vector<unsigned char> b = BytesLE(ids);
    // Plain base64 gets no compression attribute; every other binary encoding names itself as the
    // compression.
    std::string comp = enc == "base64" ? "" : enc;
    if (enc == "zlib")
        b = Deflate(b, 15);
    else if (enc == "gzip")
        b = Deflate(b, 31);
    else if (enc == "zstd")
        b = Zstd(b);
    std::string atr = comp.empty() ? "" : " compression=\"" + comp + "\"";
    std::string mem = comp.empty() ? "" : ",\"compression\":\"" + comp + "\"";
    return {"<data encoding=\"base64\"" + atr + ">" + Base64(b) + "</data>",
            "\"encoding\":\"base64\"" + mem + ",\"data\":\"" + Base64(b) + "\""};
}

}  // namespace t2d2test

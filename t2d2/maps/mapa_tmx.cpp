/*
 * Torvex2D 2 -- tile maps: the Tiled XML front-end, .tmx maps and .tsx tilesets (newer library
 * only).
 *
 * Parses the text with pugixml (which expands no entity and reads no DTD) and copies the parts
 * the map needs into the plain document of mapa_tiled_internal.h; cell data stays text.
 * Depends on pugixml; owns nothing beyond what it returns.
 */
#include "t2d2/maps/mapa_tiled_internal.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

/* An attribute as a whole number in the range of a 32-bit int; absent or empty gives padrao,
 * anything else that is no such number gives false. */
bool Numero(const pugi::xml_node& n, const char* nome, long padrao, long* v)
{
    // Absent and empty attributes both give padrao. strtoll skips leading blanks, so " 7" reads 7,
    // but the rest must all be digits: "16px", "16.0" and "7 " are refused.
    pugi::xml_attribute a = n.attribute(nome);
    const char* s = a ? a.value() : "";
    if (!*s) {
        *v = padrao;
        return true;
    }
    char* fim = nullptr;
    errno = 0;
    long long x = strtoll(s, &fim, 10);
    if (errno != 0 || fim == s || *fim != '\0' || x < -0x7FFFFFFFLL || x > 0x7FFFFFFFLL)
        return false;
    *v = long(x);
    return true;
}

/* "ff00ff" or "#ff00ff" as three bytes. */
bool Cor(const char* s, Uint8* r, Uint8* g, Uint8* b)
{
    // Only the six-digit form is read here, with or without '#'; an eight-digit colour is refused.
    if (*s == '#')
        ++s;
    if (strlen(s) != 6)
        return false;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        char dig[3] = {s[2 * i], s[2 * i + 1], '\0'};
        char* fim = nullptr;
        unsigned long x = strtoul(dig, &fim, 16);
        // The fim test catches a bad second digit; the isxdigit test catches a sign or blank as
        // first character, which strtoul would skip, so "+f" is refused.
        if (*fim != '\0' || !isxdigit(static_cast<unsigned char>(dig[0])))
            return false;
        v[i] = unsigned(x);
    }
    *r = Uint8(v[0]);
    *g = Uint8(v[1]);
    *b = Uint8(v[2]);
    return true;
}

// Serves tilesets embedded in a .tmx and .tsx roots alike; only the first image child is read, and
// without one imagem is not written.
bool LeTileset(const pugi::xml_node& n, T2D2T_Tileset* t, std::string* motivo)
{
    if (!Numero(n, "tilewidth", 0, &t->larguraTile) ||
        !Numero(n, "tileheight", 0, &t->alturaTile) ||
        !Numero(n, "spacing", 0, &t->espacamento) || !Numero(n, "margin", 0, &t->margem) ||
        !Numero(n, "tilecount", -1, &t->quantidade)) {
        *motivo = "tileset com n\xFAmero inv\xE1lido";
        return false;
    }
    if (pugi::xml_node img = n.child("image")) {
        t->imagem = img.attribute("source").value();
        if (const char* trans = img.attribute("trans").value(); *trans) {
            if (!Cor(trans, &t->tr, &t->tg, &t->tb)) {
                *motivo = "cor transparente inv\xE1lida";
                return false;
            }
            t->temTransparente = true;
        }
    }
    for (pugi::xml_node tn : n.children("tile")) {
        T2D2T_Tile tile;
        // An absent or empty id becomes -1 and is refused.
        if (!Numero(tn, "id", -1, &tile.id) || tile.id < 0) {
            *motivo = "tile sem id v\xE1lido";
            return false;
        }
        if (pugi::xml_node img = tn.child("image")) {
            tile.imagem = img.attribute("source").value();
            if (!Numero(img, "width", 0, &tile.largura) ||
                !Numero(img, "height", 0, &tile.altura)) {
                *motivo = "imagem de tile com tamanho inv\xE1lido";
                return false;
            }
        }
        // When the tile has no animation, child returns a null node whose children are empty, so
        // the loop does not run.
        for (pugi::xml_node f : tn.child("animation").children("frame")) {
            T2D2T_Quadro q;
            if (!Numero(f, "tileid", -1, &q.tile) || !Numero(f, "duration", 0, &q.duracao)) {
                *motivo = "quadro de anima\xE7\xE3o inv\xE1lido";
                return false;
            }
            tile.animacao.push_back(q);
        }
        // Only tiles with an image or frames are kept, as in the JSON reader.
        if (!tile.imagem.empty() || !tile.animacao.empty())
            t->tiles.push_back(std::move(tile));
    }
    return true;
}

// porIds, set by the caller, chooses between tile children and text; for a chunk, dados is the
// chunk node itself rather than the data element.
bool LeDados(const pugi::xml_node& dados, T2D2T_Trecho* trecho, std::string* motivo)
{
    if (trecho->porIds) {
        for (pugi::xml_node tile : dados.children("tile")) {
            pugi::xml_attribute gid = tile.attribute("gid");
            // A tile without gid is an empty cell, 0; a gid attribute that is present but empty is
            // refused by the fim test.
            const char* s = gid ? gid.value() : "0";
            char* fim = nullptr;
            errno = 0;
            unsigned long long v = strtoull(s, &fim, 10);
            // strtoull accepts a leading '-' and wraps the value, so a sign is refused outright; "
            // 5" still reads as 5 because blanks are skipped.
            if (errno != 0 || fim == s || *fim != '\0' || v > 0xFFFFFFFFULL || *s == '-') {
                *motivo = "gid inv\xE1lido";
                return false;
            }
            /* More than the cells can be refused now, before the list grows further. */
            if (long(trecho->ids.size()) >= trecho->largura * trecho->altura) {
                *motivo = "dados mais longos que a camada";
                return false;
            }
            trecho->ids.push_back(Uint32(v));
        }
    } else {
        // text() gives the first text or CDATA child, or "" when there is none; the pointer lies
        // in the document kept in dono and is valid only while it lives.
        trecho->texto = dados.text().get();
        trecho->tamanhoTexto = strlen(trecho->texto);
    }
    return true;
}

// A layer without data is not refused here: the null node gives an empty encoding, so porIds, and
// no tile children, leaving zero ids, or zero chunks on an infinite map.
bool LeCamada(const pugi::xml_node& n, const T2D2T_Documento& d, T2D2T_Documento* saida,
              std::string* motivo)
{
    T2D2T_Camada c;
    c.nome = n.attribute("name").value();
    pugi::xml_node dados = n.child("data");
    c.codificacao = dados.attribute("encoding").value();
    c.compressao = dados.attribute("compression").value();
    // compression is copied as written and not checked here.
    bool porIds = c.codificacao.empty();
    if (!porIds && c.codificacao != "csv" && c.codificacao != "base64") {
        *motivo = "codifica\xE7\xE3o desconhecida";
        return false;
    }
    if (d.infinito) {
        for (pugi::xml_node ch : dados.children("chunk")) {
            T2D2T_Trecho t;
            t.porIds = porIds;
            if (!Numero(ch, "x", 0, &t.x) || !Numero(ch, "y", 0, &t.y) ||
                !Numero(ch, "width", 0, &t.largura) || !Numero(ch, "height", 0, &t.altura) ||
                t.largura < 1 || t.altura < 1 || t.largura * t.altura > T2D2T_MAX_CELULAS) {
                *motivo = "peda\xE7o de mapa infinito com tamanho inv\xE1lido";
                return false;
            }
            if (!LeDados(ch, &t, motivo))
                return false;
            c.trechos.push_back(std::move(t));
        }
    } else {
        T2D2T_Trecho t;
        t.porIds = porIds;
        t.largura = d.largura;
        t.altura = d.altura;
        if (!LeDados(dados, &t, motivo))
            return false;
        c.trechos.push_back(std::move(t));
    }
    saida->camadas.push_back(std::move(c));
    return true;
}

/* Tile layers of n in document order, descending into groups. */
bool LeCamadas(const pugi::xml_node& n, int profundidade, T2D2T_Documento* d,
               std::string* motivo)
{
    // Walks every child of the map or group; elements other than layer and group, such as tileset
    // or objectgroup, are skipped.
    if (profundidade > T2D2T_MAX_PROFUNDIDADE) {
        *motivo = "grupos de camadas aninhados demais";
        return false;
    }
    for (pugi::xml_node filho : n.children()) {
        if (strcmp(filho.name(), "layer") == 0) {
            /* Past the ninth the map is refused anyway; reading on would only cost memory. */
            if (d->camadas.size() > size_t(T2D2M_CAMADAS))
                return true;
            if (!LeCamada(filho, *d, d, motivo))
                return false;
        } else if (strcmp(filho.name(), "group") == 0) {
            if (!LeCamadas(filho, profundidade + 1, d, motivo))
                return false;
        }
    }
    return true;
}

// load_buffer copies the text, so pointers into the document stay valid after the caller's texto
// is freed; the encoding is fixed to UTF-8.
bool Analisa(const char* texto, size_t tamanho, pugi::xml_document* doc, std::string* motivo)
{
    /* The defaults read no DTD and expand only the five predefined and numeric references. */
    pugi::xml_parse_result r = doc->load_buffer(texto, tamanho, pugi::parse_default,
                                                pugi::encoding_utf8);
    if (!r) {
        *motivo = std::string("XML inv\xE1lido (") + r.description() + ")";
        return false;
    }
    return true;
}

} // namespace

// The order is fixed: parse, root check, header, tilesets, then layers, which need infinito and
// the map size already read.
bool t2d2t_LeTMX(const char* texto, size_t tamanho, T2D2T_Documento* d, std::string* motivo)
{
    /* Kept with the document: the cells' text is read from it later, not copied. */
    auto doc = std::make_shared<pugi::xml_document>();
    // Set before parsing; it must stay the document that LeDados points into.
    d->dono = doc;
    if (!Analisa(texto, tamanho, doc.get(), motivo))
        return false;
    pugi::xml_node mapa = doc->document_element();
    if (strcmp(mapa.name(), "map") != 0) {
        *motivo = "o elemento raiz n\xE3o \xE9 map";
        return false;
    }
    d->orientacao = mapa.attribute("orientation").value();
    long infinito = 0;
    if (!Numero(mapa, "width", 0, &d->largura) || !Numero(mapa, "height", 0, &d->altura) ||
        !Numero(mapa, "tilewidth", 0, &d->larguraTile) ||
        !Numero(mapa, "tileheight", 0, &d->alturaTile) ||
        !Numero(mapa, "infinite", 0, &infinito)) {
        *motivo = "tamanho do mapa inv\xE1lido";
        return false;
    }
    // infinite is numeric: any nonzero value makes the map infinite, while "true" fails Numero
    // above and refuses the map.
    d->infinito = infinito != 0;
    for (pugi::xml_node tn : mapa.children("tileset")) {
        // 256 tilesets pass; a 257th refuses the whole map.
        if (d->tilesets.size() >= size_t(T2D2T_MAX_TILESETS)) {
            *motivo = "tilesets demais";
            return false;
        }
        T2D2T_Tileset t;
        if (!Numero(tn, "firstgid", 0, &t.firstgid) || t.firstgid < 1) {
            *motivo = "tileset sem firstgid v\xE1lido";
            return false;
        }
        // With source present, the tileset's other attributes are ignored here.
        t.fonte = tn.attribute("source").value();
        if (t.fonte.empty() && !LeTileset(tn, &t, motivo))
            return false;
        d->tilesets.push_back(std::move(t));
    }
    return LeCamadas(mapa, 0, d, motivo);
}

// LeTileset copies every string it keeps, so nothing points into the local doc once it returns.
bool t2d2t_LeTSX(const char* texto, size_t tamanho, T2D2T_Tileset* t, std::string* motivo)
{
    pugi::xml_document doc;
    if (!Analisa(texto, tamanho, &doc, motivo))
        return false;
    pugi::xml_node raiz = doc.document_element();
    if (strcmp(raiz.name(), "tileset") != 0) {
        *motivo = "tileset externo sem elemento tileset";
        return false;
    }
    return LeTileset(raiz, t, motivo);
}

#!/usr/bin/python3
"""Reads a public header in the project's own comment style and writes it as Doxygen sees it.

The headers are written to be read as plain text: a comment right above a declaration (no blank
line between) documents it, a comment after a declaration on its line documents that member,
the banner at the top describes the file, and a comment followed by a blank line or a
"---- heading ----" is a heading for the reader only. This filter turns exactly those into
Doxygen's comments and puts each declaration into its module's group, so the headers need no
Doxygen markup of their own. Declarations under T2D2_MACOS_BUILD get a note saying so.
"""
import os
import re
import sys

# Module group of each header; a heading that names another module switches to it.
GRUPOS = {
    "torvex2d2.h": "core",
    "t2d2_sprite.h": "sprites",
    "t2d2_collision.h": "sprites",
    "t2d2_input.h": "input",
    "t2d2_joystick.h": "input",
    "t2d2_font.h": "fonts",
    "t2d2_primitivas.h": "primitives",
    "t2d2_mapa.h": "maps",
    "t2d2_ator.h": "actors",
    "torvexaudio2.h": "audio",
    "Vector2D.h": "math",
    "MathUtil.h": "math",
}
TROCA_GRUPO = [(re.compile(r"moving a box", re.I), "movement")]
VARIOS = re.compile(r"^(\s*)((?:unsigned |const )?[A-Za-z_]\w*\**)\s+"
                    r"(\w+(?:\[\w*\])?(?:\s*,\s*\w+(?:\[\w*\])?)+);(.*)$")
NOTA_MACOS = "\\note Only in the newer (macOS-build) library: define T2D2_MACOS_BUILD."


def codigo(linha):
    s = linha.strip()
    return s != "" and not s.startswith("/*") and not s.startswith("*") and not s.startswith("//")


def filtra(caminho):
    linhas = open(caminho, encoding="utf-8").read().split("\n")
    grupo = GRUPOS.get(os.path.basename(caminho))
    saida = []
    i = 0
    n = len(linhas)
    banner_feito = False
    profundidade_macos = []  # stack of #if kinds: True for T2D2_MACOS_BUILD
    ultimo_endif = max((k for k, l in enumerate(linhas) if l.startswith("#endif")), default=-1)

    def proximo_codigo(j):
        """The index of the first line after j, or -1 when a blank line comes first."""
        j += 1
        if j < n and codigo(linhas[j]):
            return j
        return -1

    while i < n:
        linha = linhas[i]
        s = linha.strip()
        if s.startswith("#if"):
            profundidade_macos.append("T2D2_MACOS_BUILD" in s)
        elif s.startswith("#endif") and profundidade_macos:
            profundidade_macos.pop()
        em_macos = any(profundidade_macos)
        if s.startswith("static_assert"):
            # Layout checks: nothing for a reader of the reference.
            while not linhas[i].rstrip().endswith(";"):
                saida.append("")
                i += 1
            saida.append("")
            i += 1
            continue
        if i == ultimo_endif and grupo:
            saida.append("/** @} */")
            saida.append(linha)
            i += 1
            continue
        # A comment block of its own lines: /* ... */ or a run of // lines.
        if s.startswith("/*") or s.startswith("//"):
            inicio = i
            if s.startswith("/*"):
                while "*/" not in linhas[i]:
                    i += 1
            else:
                while i + 1 < n and linhas[i + 1].strip().startswith("//"):
                    i += 1
            bloco = linhas[inicio:i + 1]
            texto = "\n".join(bloco)
            if not banner_feito:
                # The banner describes the file and opens the file's group. A // banner has no
                # line of its own to carry \file: two lines are added after it.
                banner_feito = True
                abre = "/** \\addtogroup %s */ /** @{ */" % grupo if grupo else ""
                if s.startswith("//"):
                    saida.extend(doc(bloco))
                    saida.append("/// \\file")
                    saida.append(abre)
                else:
                    bloco = doc(bloco)
                    bloco[0] = bloco[0].replace("/**", "/** \\file", 1)
                    bloco[-1] += " " + abre
                    saida.extend(bloco)
                i += 1
                continue
            cabecalho = "----" in texto
            if cabecalho:
                for padrao, novo in TROCA_GRUPO:
                    if padrao.search(texto) and grupo and novo != grupo:
                        bloco = bloco[:-1] + [bloco[-1] + " /** @} */ /** \\addtogroup %s */ /** @{ */" % novo]
                        grupo = novo
                saida.extend(bloco)
            elif proximo_codigo(i) >= 0:
                saida.extend(doc(bloco, "", NOTA_MACOS if em_macos else ""))
            else:
                saida.extend(bloco)
            i += 1
            continue
        # Several fields of one declaration share its comment: each gets a copy.
        m = VARIOS.match(linha)
        if m:
            tipo, nomes, resto = m.group(2), m.group(3), m.group(4) or ""
            c = re.match(r"\s*/\*(.*)\*/\s*$", resto)
            if c:
                partes = [n.strip() for n in nomes.split(",")]
                saida.append(m.group(1) + " ".join(
                    "%s %s; /**<%s*/" % (tipo, n, c.group(1)) for n in partes))
                i += 1
                continue
        # A comment after code on the same line documents that member.
        m = re.match(r"^(.*?\S.*?)(\s*)/\*(?!\*)(.*)$", linha)
        if m and not m.group(1).strip().startswith("*") and '"' not in m.group(1):
            saida.append(m.group(1) + m.group(2) + "/**<" + m.group(3))
            i += 1
            continue
        m = re.match(r"^(.*?\S.*?)(\s*)//(?!/)(.*)$", linha)
        if m and '"' not in m.group(1) and not m.group(1).strip().startswith("//"):
            saida.append(m.group(1) + m.group(2) + "///<" + m.group(3))
            i += 1
            continue
        saida.append(linha)
        i += 1
    sys.stdout.write("\n".join(saida))


def doc(bloco, comando="", nota=""):
    """The same comment block as a Doxygen one, line for line (so that Doxygen's warnings point
    at the header's own lines), with a command and a note added at its end."""
    fim = " ".join(x for x in (comando, nota) if x)
    # "<name>" stands for a value: text for the reader, not an HTML tag. Doxygen already keeps
    # the text of a quotation (one line long) as it is.
    def sem_tags(linha):
        partes = linha.split('"')
        for k in range(0, len(partes), 2):
            partes[k] = re.sub(r"<(\w[\w ]*)>", r"&lt;\1&gt;", partes[k])
        return '"'.join(partes)
    bloco = [sem_tags(l) for l in bloco]
    if bloco[0].lstrip().startswith("//"):
        linhas = [re.sub(r"^(\s*)//", r"\1///", l) for l in bloco]
        if fim:
            linhas[-1] += " " + fim
        return linhas
    linhas = list(bloco)
    linhas[0] = re.sub(r"/\*", "/**", linhas[0], count=1)
    if fim:
        k = linhas[-1].rfind("*/")
        linhas[-1] = linhas[-1][:k] + " " + fim + " */" + linhas[-1][k + 2:]
    return linhas


if __name__ == "__main__":
    filtra(sys.argv[1])

/*
 * Torvex2D 2 OpenGL back-end: the batch of sprite quads.
 *
 * Sprite draws put their quads in a client-side vertex array instead of sending each one in
 * immediate mode; the array reaches OpenGL as one glDrawArrays when anything would see the
 * pixels or change the state the quads were queued under (the state cache, the clip area, a
 * primitive, a clear, the swap, a texture upload or release, the shutdown). A driver then does
 * the per-draw work once per run of quads instead of once per sprite. OpenGL 1.1 only: vertex
 * arrays and GL_QUADS, which the browser's emulation and Windows' opengl32 both take.
 * Owns the array; depends on nothing but OpenGL.
 */
#include "t2d2/t2d2_internal.h"

#include <cstdlib>
#include <cstring>

/* Position, texture coordinate and colour of a corner, interleaved: one array the driver (and
 * the browser's emulation) reads in one sweep. */
struct VerticeLote {
    GLfloat x, y, u, v;
    GLubyte cor[4];
};

/* Quads a batch holds before it is sent anyway. The browser's emulation indexes quads with 16
 * bits and copies them through a 2 MB buffer: 4096 quads (320 KB) stay well inside both. Mesa
 * gives a larger draw fresh memory each time (16384 quads: six times the page faults). */
static const size_t MAX_QUADS = 4096;
const size_t t2d2gl_quadsPorLote = MAX_QUADS;
static VerticeLote vertices[MAX_QUADS * 4];
static size_t quads;
/* Whether the quads queued differ in colour; if not, all have corUnica and the colour goes to
 * OpenGL once, as the current colour, rather than with every vertex. */
static bool variaCor;
static GLubyte corUnica[4];
/* Whether the view was the start's when the batch began, and the screen's size then; a
 * program that changes the view sends the batch first (T2D2_EnviaDesenhos). */
static bool vistaPropria;
static int larguraTela, alturaTela;

/* Whether the vertex and texture coordinate arrays are on. A driver may drop what it made for
 * an array when the array is turned off (Mesa gave each draw fresh memory: six times the page
 * faults of one draw at 20,000 sprites), so natively they stay on between draws until a program
 * takes OpenGL over (t2d2gl_DevolveArrays). The browser's emulation draws immediate mode with
 * client arrays of its own, so there they go off after every draw. */
static bool arraysLigados;

bool t2d2gl_lotes = true;
unsigned long t2d2gl_envios;

void t2d2gl_DevolveArrays()
{
    t2d2gl_Descarrega();
    if (!arraysLigados)
        return;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    arraysLigados = false;
}

void t2d2gl_Descarrega()
{
    if (quads == 0)
        return;
    if (!arraysLigados) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        arraysLigados = true;
    }
    glVertexPointer(2, GL_FLOAT, sizeof(VerticeLote), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(VerticeLote), &vertices[0].u);
    if (variaCor) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(VerticeLote), vertices[0].cor);
    } else {
        glColor4ub(corUnica[0], corUnica[1], corUnica[2], corUnica[3]);
    }
    glDrawArrays(GL_QUADS, 0, GLsizei(quads * 4));
    if (variaCor) {
        glDisableClientState(GL_COLOR_ARRAY);
        /* OpenGL leaves the current colour undefined after drawing from a colour array. */
        const GLubyte* c = vertices[quads * 4 - 1].cor;
        glColor4ub(c[0], c[1], c[2], c[3]);
    }
    quads = 0;
    ++t2d2gl_envios;
#ifdef __EMSCRIPTEN__
    t2d2gl_DevolveArrays();
#endif
}

void t2d2gl_PreparaMemoria()
{
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    /* A software driver (Mesa's llvmpipe) allocates and frees buffers of about a megabyte for
     * every draw. glibc gives such blocks back to the system when they are freed, so each draw
     * took fresh pages (two to three times the main thread's time of one draw of everything, at
     * 20,000 sprites). glibc stops doing so for blocks up to the size of the largest one it has
     * seen freed: one freed block of BLOCO_MODELO bytes makes the driver's blocks stay in the
     * heap, as a program that draws everything in one draw gets after its first frame. Nothing
     * is kept by it; the volatile pointer keeps the compiler from leaving the pair out. */
    static const size_t BLOCO_MODELO = size_t(16) << 20;
    void* volatile bloco = malloc(BLOCO_MODELO);
    free(bloco);
#endif
}

void t2d2gl_DescartaLote()
{
    quads = 0;
    /* A new context starts with its arrays off. */
    arraysLigados = false;
}

void t2d2gl_Quad(const GLfloat* x, const GLfloat* y, GLfloat u0, GLfloat v0, GLfloat u1,
                 GLfloat v1, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    /* A driver may draw a quad differently, though only by rounding or by the diagonal it
     * splits it along, when anything else in the same draw needs clipping (Mesa's llvmpipe
     * does). So only quads wholly on the screen, as the start set up the view, share a draw;
     * any other, and any quad that is not a parallelogram (whose pixels depend on that
     * diagonal), gets a draw of its own, as when every quad was sent alone. */
    if (quads == 0)
        vistaPropria = t2d2gl_TelaPropria(&larguraTela, &alturaTela);
    bool junta = vistaPropria && x[0] + x[2] == x[1] + x[3] && y[0] + y[2] == y[1] + y[3];
    for (int k = 0; k < 4 && junta; ++k)
        junta = x[k] >= 0 && x[k] <= larguraTela && y[k] >= 0 && y[k] <= alturaTela;
    if (quads == MAX_QUADS || (!junta && quads > 0))
        t2d2gl_Descarrega();
    const GLubyte cor[4] = {r, g, b, a};
    if (quads == 0) {
        variaCor = false;
        memcpy(corUnica, cor, 4);
    } else if (!variaCor && memcmp(corUnica, cor, 4) != 0) {
        variaCor = true;
    }
    VerticeLote* v = &vertices[quads * 4];
    const GLfloat us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 4; ++k) {
        v[k].x = x[k];
        v[k].y = y[k];
        v[k].u = us[k];
        v[k].v = vs[k];
        memcpy(v[k].cor, cor, 4);
    }
    ++quads;
    if (!t2d2gl_lotes || !junta)
        t2d2gl_Descarrega();
}

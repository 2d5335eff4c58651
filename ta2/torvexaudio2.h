/* Torvex Audio 2 -- placeholder until the audio module lands. */
#ifndef TORVEXAUDIO2_H
#define TORVEXAUDIO2_H
#endif

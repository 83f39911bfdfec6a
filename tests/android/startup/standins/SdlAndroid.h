// Stand-in for the part of SDL's <SDL_system.h> that exists only on Android (SDL declares it
// for __ANDROID__ alone): the calls the start-up hook makes, with SDL's signatures. The test
// defines them. Included ahead of the hook's own headers.
#pragma once

// SDL's own names.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {
void* SDL_AndroidGetJNIEnv(void);
void* SDL_AndroidGetActivity(void);
const char* SDL_AndroidGetInternalStoragePath(void);
}
// NOLINTEND(readability-identifier-naming)

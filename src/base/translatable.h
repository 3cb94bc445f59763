// The mark of a text that the catalogue translates: English where it is defined, translated
// where it is shown (platform/translation).
#ifndef UDCSPLIT_BASE_TRANSLATABLE_H_
#define UDCSPLIT_BASE_TRANSLATABLE_H_

// Marks an English text for the catalogue where it is defined, when it is translated elsewhere.
#define N_(text) text

#endif  // UDCSPLIT_BASE_TRANSLATABLE_H_

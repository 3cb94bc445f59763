/* Debian's libxml2 headers, configured for Linux, name ICU's converter types in a structure
 * that the program never touches; MinGW-w64 has no ICU. Only the names are needed. */
#ifndef UDCSPLIT_WINDOWS_HEADERS_UNICODE_UCNV_H_
#define UDCSPLIT_WINDOWS_HEADERS_UNICODE_UCNV_H_
typedef struct UConverter UConverter;
typedef unsigned short UChar;
#endif

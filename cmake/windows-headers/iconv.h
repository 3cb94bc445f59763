/* Debian's libxml2 headers, configured for Linux, name iconv's converter type in a structure
 * that the program never touches; MinGW-w64 has no iconv. Only the name is needed. */
#ifndef UDCSPLIT_WINDOWS_HEADERS_ICONV_H_
#define UDCSPLIT_WINDOWS_HEADERS_ICONV_H_
typedef void* iconv_t;
#endif

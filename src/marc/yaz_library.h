// The functions of yaz and libxml2 that reading and writing MARC records call.
//
// The program is not linked with either library: a run of text never needs them, and together
// they bring some thirty more shared libraries into the process. They are opened, and these
// functions looked up, the first time a run reads or writes MARC records.
#ifndef UDCSPLIT_MARC_YAZ_LIBRARY_H_
#define UDCSPLIT_MARC_YAZ_LIBRARY_H_

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <yaz/marcdisp.h>
#include <yaz/wrbuf.h>
#include <yaz/yaz-iconv.h>

namespace udcsplit::marc {

// Each member has the name and the type of the library function it points to. wrbuf_buf and
// wrbuf_len are macros over the WRBUF itself, and stay as they are.
struct YazLibrary {
  decltype(&::yaz_iconv_open) yaz_iconv_open;
  decltype(&::yaz_iconv_close) yaz_iconv_close;
  decltype(&::yaz_iconv) yaz_iconv;
  decltype(&::yaz_marc_create) yaz_marc_create;
  decltype(&::yaz_marc_destroy) yaz_marc_destroy;
  decltype(&::yaz_marc_reset) yaz_marc_reset;
  decltype(&::yaz_marc_set_leader) yaz_marc_set_leader;
  decltype(&::yaz_marc_add_controlfield) yaz_marc_add_controlfield;
  decltype(&::yaz_marc_add_datafield) yaz_marc_add_datafield;
  decltype(&::yaz_marc_add_subfield) yaz_marc_add_subfield;
  decltype(&::yaz_marc_read_iso2709) yaz_marc_read_iso2709;
  decltype(&::yaz_marc_read_xml) yaz_marc_read_xml;
  decltype(&::yaz_marc_write_iso2709) yaz_marc_write_iso2709;
  decltype(&::wrbuf_alloc) wrbuf_alloc;
  decltype(&::wrbuf_destroy) wrbuf_destroy;
  decltype(&::xmlReadMemory) xmlReadMemory;
  decltype(&::xmlFreeDoc) xmlFreeDoc;
  decltype(&::xmlDocGetRootElement) xmlDocGetRootElement;
  decltype(&::xmlNodeGetContent) xmlNodeGetContent;
  decltype(&::xmlNodeSetContent) xmlNodeSetContent;
  // The streaming reader, which parses each MARCXML record.
  decltype(&::xmlReaderForIO) xmlReaderForIO;
  decltype(&::xmlReaderNewIO) xmlReaderNewIO;
  decltype(&::xmlFreeTextReader) xmlFreeTextReader;
  decltype(&::xmlTextReaderRead) xmlTextReaderRead;
  decltype(&::xmlTextReaderNext) xmlTextReaderNext;
  decltype(&::xmlTextReaderNodeType) xmlTextReaderNodeType;
  decltype(&::xmlTextReaderDepth) xmlTextReaderDepth;
  decltype(&::xmlTextReaderConstLocalName) xmlTextReaderConstLocalName;
  decltype(&::xmlTextReaderConstNamespaceUri) xmlTextReaderConstNamespaceUri;
  decltype(&::xmlTextReaderExpand) xmlTextReaderExpand;
  decltype(&::xmlTextReaderSetStructuredErrorHandler) xmlTextReaderSetStructuredErrorHandler;
  // Where libxml2 reports what no parser context hears of (a failed conversion of the input).
  decltype(&::xmlSetGenericErrorFunc) xmlSetGenericErrorFunc;
  // libxml2's xmlFree, which frees what xmlNodeGetContent returns (in the headers a macro over
  // the thread's copy of the same pointer, hence the other name).
  xmlFreeFunc xmlFreeFunction;
};

// The functions, the libraries opened on the first call. When they cannot be opened, or lack
// a function, the reason goes to standard error once and RunError(kErrorIo) is thrown: the
// run cannot read or write its records, as when a file cannot be read.
const YazLibrary& LoadedYaz();

// True when the libraries are opened, or can be now.
bool YazAvailable();

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_YAZ_LIBRARY_H_

// Opening yaz and libxml2 by the names the build found them under, once per process.
#include "marc/yaz_library.h"

#include <string>

#include "base/run_error.h"
#include "platform/shared_library.h"
#include "platform/standard_streams.h"
#include "platform/system_words.h"
#include "platform/translation.h"

namespace udcsplit::marc {
namespace {

// The file names (sonames) of the libraries the build compiled against.
constexpr const char* kYazName = UDCSPLIT_YAZ_SONAME;
constexpr const char* kXmlName = UDCSPLIT_XML2_SONAME;

template <typename Function>
bool Find(void* library, const char* symbol, Function& slot, std::string& problem) {
  void* address = FindSymbol(library, symbol, problem);
  slot = reinterpret_cast<Function>(address);
  return address != nullptr;
}

bool FindYaz(void* yaz, YazLibrary& f, std::string& problem) {
  return Find(yaz, "yaz_iconv_open", f.yaz_iconv_open, problem) &&
         Find(yaz, "yaz_iconv_close", f.yaz_iconv_close, problem) &&
         Find(yaz, "yaz_iconv", f.yaz_iconv, problem) &&
         Find(yaz, "yaz_marc_create", f.yaz_marc_create, problem) &&
         Find(yaz, "yaz_marc_destroy", f.yaz_marc_destroy, problem) &&
         Find(yaz, "yaz_marc_reset", f.yaz_marc_reset, problem) &&
         Find(yaz, "yaz_marc_set_leader", f.yaz_marc_set_leader, problem) &&
         Find(yaz, "yaz_marc_add_controlfield", f.yaz_marc_add_controlfield, problem) &&
         Find(yaz, "yaz_marc_add_datafield", f.yaz_marc_add_datafield, problem) &&
         Find(yaz, "yaz_marc_add_subfield", f.yaz_marc_add_subfield, problem) &&
         Find(yaz, "yaz_marc_read_iso2709", f.yaz_marc_read_iso2709, problem) &&
         Find(yaz, "yaz_marc_read_xml", f.yaz_marc_read_xml, problem) &&
         Find(yaz, "yaz_marc_write_iso2709", f.yaz_marc_write_iso2709, problem) &&
         Find(yaz, "wrbuf_alloc", f.wrbuf_alloc, problem) &&
         Find(yaz, "wrbuf_destroy", f.wrbuf_destroy, problem);
}

bool FindXml(void* xml, YazLibrary& f, std::string& problem) {
  // xmlFree is a variable holding the free function.
  xmlFreeFunc* freeFunction = nullptr;
  if (!Find(xml, "xmlFree", freeFunction, problem)) return false;
  f.xmlFreeFunction = *freeFunction;
  return Find(xml, "xmlReadMemory", f.xmlReadMemory, problem) &&
         Find(xml, "xmlFreeDoc", f.xmlFreeDoc, problem) &&
         Find(xml, "xmlDocGetRootElement", f.xmlDocGetRootElement, problem) &&
         Find(xml, "xmlNodeGetContent", f.xmlNodeGetContent, problem) &&
         Find(xml, "xmlNodeSetContent", f.xmlNodeSetContent, problem) &&
         Find(xml, "xmlReaderForIO", f.xmlReaderForIO, problem) &&
         Find(xml, "xmlReaderNewIO", f.xmlReaderNewIO, problem) &&
         Find(xml, "xmlFreeTextReader", f.xmlFreeTextReader, problem) &&
         Find(xml, "xmlTextReaderRead", f.xmlTextReaderRead, problem) &&
         Find(xml, "xmlTextReaderNext", f.xmlTextReaderNext, problem) &&
         Find(xml, "xmlTextReaderNodeType", f.xmlTextReaderNodeType, problem) &&
         Find(xml, "xmlTextReaderDepth", f.xmlTextReaderDepth, problem) &&
         Find(xml, "xmlTextReaderConstLocalName", f.xmlTextReaderConstLocalName, problem) &&
         Find(xml, "xmlTextReaderConstNamespaceUri", f.xmlTextReaderConstNamespaceUri, problem) &&
         Find(xml, "xmlTextReaderExpand", f.xmlTextReaderExpand, problem) &&
         Find(xml, "xmlTextReaderSetStructuredErrorHandler",
              f.xmlTextReaderSetStructuredErrorHandler, problem) &&
         Find(xml, "xmlSetGenericErrorFunc", f.xmlSetGenericErrorFunc, problem);
}

struct Loaded {
  YazLibrary functions{};
  bool ok = false;
  std::string problem;
};

Loaded Load() {
  Loaded loaded;
  void* yaz = OpenSharedLibrary(kYazName, loaded.problem);
  if (yaz == nullptr) return loaded;
  void* xml = OpenSharedLibrary(kXmlName, loaded.problem);
  if (xml == nullptr) return loaded;
  loaded.ok = FindYaz(yaz, loaded.functions, loaded.problem) &&
              FindXml(xml, loaded.functions, loaded.problem);
  return loaded;
}

const Loaded& Libraries() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const YazLibrary& LoadedYaz() {
  const Loaded& loaded = Libraries();
  if (!loaded.ok) {
    // On Windows the libraries come from no package manager: the user is told where they are.
    const char* where = OnThisSystem(
        nullptr, N_("Index Data publishes YAZ for Windows (www.indexdata.com, YAZ); copy the DLLs "
                    "of its bin folder (C:\\Program Files\\YAZ\\bin) beside udcsplit.exe, or "
                    "add that folder to PATH."));
    static const bool told = WriteToStandardError(
        "udcsplit: " +
        TranslateWith(N_("MARC records need %s and %s: %s"), {kYazName, kXmlName, loaded.problem}) +
        "\n" + (where != nullptr ? "udcsplit: " + TranslateWith(where, {}) + "\n" : ""));
    static_cast<void>(told);
    throw RunError(kErrorIo);
  }
  return loaded.functions;
}

bool YazAvailable() { return Libraries().ok; }

}  // namespace udcsplit::marc

// The documents of the MARCXML reading cases, built from a few kinds of record.
#include "support/marc_xml.h"

#include <cstdint>

namespace udcsplit::testing {

std::string MarcXmlLeader(std::string_view rest) {
  return "<leader>00000nam a2200000 a 4500</leader>" + std::string(rest);
}

std::string MarcXmlRecord(std::string_view id, std::string_view notation, std::string_view prefix,
                          std::string_view declare) {
  const std::string p(prefix);
  return "<" + p + "record" + std::string(declare) + "><" + p +
         "leader>00000nam a2200000 a 4500</" + p + "leader><" + p + "controlfield tag=\"001\">" +
         std::string(id) + "</" + p + "controlfield><" + p +
         "datafield tag=\"080\" ind1=\" \" ind2=\" \"><" + p + "subfield code=\"a\">" +
         std::string(notation) + "</" + p + "subfield></" + p + "datafield></" + p + "record>\n";
}

std::string MarcXmlCollection(std::string_view records, std::string_view declaration) {
  return "<?xml version=\"1.0\" encoding=\"" + std::string(declaration) +
         "\"?>\n<collection xmlns=\"" + kMarcSlim + "\">\n" + std::string(records) +
         "</collection>\n";
}

namespace {

// `document` up to the end of the start tag of its last record, and a blank after it.
std::string CutAfterLastStartTag(const std::string& document) {
  return document.substr(0, document.find('>', document.rfind("<record")) + 2);
}

}  // namespace

std::string OaiResponse(std::string_view header, std::string_view metadata,
                        std::string_view declare) {
  std::string doc =
      "<?xml version=\"1.0\"?>\n<OAI-PMH xmlns=\"http://www.openarchives.org/OAI/2.0/\">"
      "<ListRecords>\n";
  for (const char* id : {"o1", "o2", "o3"}) {
    doc += "<record><header" + std::string(header) + "><identifier>oai:" + id +
           "</identifier></header><metadata" + std::string(metadata) + ">" +
           MarcXmlRecord(id, "37", "marc:", declare) + "</metadata></record>\n";
  }
  return doc + "</ListRecords></OAI-PMH>\n";
}

std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    uint32_t unit = c;
    size_t length = 1;
    if (c >= 0xE0) {
      unit = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0) {
      unit = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
      length = 2;
    }
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
    i += length;
  }
  return out;
}

std::vector<XmlCase> XmlCases() {
  const std::string utf16 =
      MarcXmlCollection(MarcXmlRecord("u1", "929 Hermanov\xc3\xa1") +
                            MarcXmlRecord("u2", "94(439)\"\xe2\x80\x93\"") /* en dash */,
                        "UTF-16");
  return {
      {"a prefix declared on every header, and on every record",
       OaiResponse(" xmlns:marc=\"" + std::string(kMarcSlim) + "\"", "",
                   " xmlns:marc=\"" + std::string(kMarcSlim) + "\""),
       {"o1 37", "o2 37", "o3 37"}},
      {"a prefix declared on every metadata element",
       OaiResponse("", " xmlns:marc=\"" + std::string(kMarcSlim) + "\"", ""),
       {"o1 37", "o2 37", "o3 37"}},
      {"the default namespace",
       MarcXmlCollection(MarcXmlRecord("d1", "51") + MarcXmlRecord("d2", "52")),
       {"d1 51", "d2 52"}},
      {"no namespace at all",
       "<collection>" + MarcXmlRecord("n1", "51") + "<!-- a comment --><?pi x?>" +
           MarcXmlRecord("n2", "52") + "</collection>",
       {"n1 51", "n2 52"}},
      {"MARCXchange under a prefix",
       "<mx:collection xmlns:mx=\"info:lc/xmlns/marcxchange-v2\">" +
           MarcXmlRecord("m1", "51", "mx:") + "</mx:collection>",
       {"m1 51"}},
      {"a record of another namespace is no MARC record",
       "<c xmlns:x=\"urn:other\">" + MarcXmlRecord("z1", "51", "x:") + "</c>",
       {}},
      {"a prefix bound again inside, and the outer binding back after it",
       "<c xmlns:m=\"urn:other\"><inner xmlns:m=\"" + std::string(kMarcSlim) + "\">" +
           MarcXmlRecord("p1", "51", "m:") + "</inner>" + MarcXmlRecord("p2", "52", "m:") + "</c>",
       {"p1 51"}},
      {"CDATA in 001 and in $a",
       MarcXmlCollection(MarcXmlRecord("<![CDATA[c1]]>", "<![CDATA[621.3]]>(075)")),
       {"c1 621.3(075)"}},
      {"character references",
       MarcXmlCollection(MarcXmlRecord("&#x63;2", "&#40;075&#x29;&amp;")),
       {"c2 (075)&"}},
      {"markup inside comments and CDATA is no record boundary",
       MarcXmlCollection("<!-- <record> -->" + MarcXmlRecord("k1", "51<!-- </record> -->") +
                         "<![CDATA[<record><leader>]]>" + MarcXmlRecord("k2", "52")),
       {"k1 51", "k2 52"}},
      {"UTF-16 LE with its mark",
       Utf16(utf16, false),
       {"u1 929 Hermanov\xc3\xa1", "u2 94(439)\"\xe2\x80\x93\""}},
      {"UTF-16 BE with its mark",
       Utf16(utf16, true),
       {"u1 929 Hermanov\xc3\xa1", "u2 94(439)\"\xe2\x80\x93\""}},
      {"ISO-8859-1 by its declaration",
       MarcXmlCollection(MarcXmlRecord("l1", "929 Hermanov\xe1") + MarcXmlRecord("l2", "51\xe1"),
                         "ISO-8859-1"),
       {"l1 929 Hermanov\xc3\xa1", "l2 51\xc3\xa1"}},
      {"windows-1250 by its declaration",
       MarcXmlCollection(MarcXmlRecord("w1",
                                       "929 \x8a"
                                       "afa\xf8\xedk") +
                             MarcXmlRecord("w2", "51\xe1"),
                         "windows-1250"),
       {"w1 929 \xc5\xa0"
        "afa\xc5\x99\xc3\xadk",
        "w2 51\xc3\xa1"}},
      {"a broken record loses only itself",
       MarcXmlCollection(MarcXmlRecord("b1", "51") + "<record>" +
                         MarcXmlLeader("<controlfield tag=\"001\">b2</controlfield><datafield "
                                       "tag=\"080\" ind1=\" \" ind2=\" \"><subfield code=\"a\">52"
                                       "</datafield></record>\n") +
                         MarcXmlRecord("b3", "53")),
       {"b1 51", "skipped: hibas XML", "b3 53"}},
      {"a record without its end tag, before the next",
       MarcXmlCollection("<record>" + MarcXmlLeader() + MarcXmlRecord("e2", "52")),
       {"skipped: hibas XML", "e2 52"}},
      {"a document cut in a record's end tag",
       MarcXmlCollection(MarcXmlRecord("t1", "51"))
           .substr(0, MarcXmlCollection(MarcXmlRecord("t1", "51")).find("</record>") + 8),
       {"skipped: a fajl a rekord kozepen er veget"}},
      {"a document cut after a record, its root left open",
       MarcXmlCollection(MarcXmlRecord("t2", "51"))
           .substr(0, MarcXmlCollection(MarcXmlRecord("t2", "51")).find("</collection")),
       {"t2 51", "skipped: a dokumentum a gyokerelem lezarasa elott er veget"}},
      {"a document cut inside its root's end tag",
       MarcXmlCollection(MarcXmlRecord("t4", "51"))
           .substr(0, MarcXmlCollection(MarcXmlRecord("t4", "51")).find("</collection") + 5),
       {"t4 51", "skipped: a dokumentum a gyokerelem lezarasa elott er veget"}},
      {"a record cut between its start tag and its first child",
       CutAfterLastStartTag(
           MarcXmlCollection(MarcXmlRecord("t5", "51") + MarcXmlRecord("t8", "52"))),
       {"t5 51", "skipped: a fajl a rekord kozepen er veget"}},
      {"a stray unclosed tag before a record",
       MarcXmlCollection("<note\n" + MarcXmlRecord("t6", "51") + MarcXmlRecord("t7", "52")),
       {"skipped: hibas XML", "t6 51", "t7 52"}},
      {"a byte that windows-1250 does not have",
       MarcXmlCollection(MarcXmlRecord("w3", "51\x98") + MarcXmlRecord("w4", "52"), "windows-1250"),
       {"skipped: hibas XML", "w4 52"}},
      {"an entity other than the predefined ones is never read without its text",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE collection [<!ENTITY x \"51\">]>\n<collection>" +
           MarcXmlRecord("y1", "&x;") + MarcXmlRecord("y2", "52") + "</collection>",
       {"skipped: hibas XML", "y2 52"}},
      {"an external entity is never loaded",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE collection [<!ENTITY x SYSTEM \"/etc/hostname\">]>"
       "<collection>" +
           MarcXmlRecord("y3", "&x;") + "</collection>",
       {"skipped: hibas XML"}},
  };
}

}  // namespace udcsplit::testing

// The XML parser over a generated worksheet of the shape spreadsheet programs write (20,000 rows
// of ten cells with the usual row attributes), from memory: the cost of parsing, inflating aside.
#include <benchmark/benchmark.h>

#include <string>

#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/parser.h"

namespace {

std::string Worksheet(int rows) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1:J20000\"/>"
      "<sheetData>";
  for (int r = 1; r <= rows; ++r) {
    const std::string row = std::to_string(r);
    xml += "<row r=\"" + row +
           "\" customFormat=\"false\" ht=\"12.8\" hidden=\"false\" customHeight=\"false\" outlineLevel=\"0\" "
           "collapsed=\"false\">";
    for (int c = 0; c < 10; ++c) {
      const std::string cell = std::string(1, static_cast<char>('A' + c)) + row;
      if (c < 3)
        xml += "<c r=\"" + cell + "\" s=\"0\" t=\"s\"><v>" + std::to_string((r * 3 + c) % 5000) + "</v></c>";
      else
        xml += "<c r=\"" + cell + "\" s=\"0\" t=\"n\"><v>" + std::to_string((r * 37 + c * 11) % 1000) + "." +
               std::to_string((r + c) % 100) + "</v></c>";
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

const std::string& Sheet() {
  static const std::string sheet = Worksheet(20000);
  return sheet;
}

/// Reads every item and looks at what a sheet reader looks at: names, the cell reference and
/// type, and the value text.
void BM_XmlWorksheet(benchmark::State& state) {
  const std::string& xml = Sheet();
  int err = 0;
  zq::Ref<zq::_XML_Parse> parser = zq::_XML_Parse::New(nullptr, &err);
  int64_t checksum = 0;
  for (auto _ : state) {
    zq::Ref<zq::_XML_Buffer_Reader> reader = zq::_XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
    parser->Begin(reader.get(), &err);
    while (!err && !parser->IsEnd()) {
      parser->Parsing(&err);
      if (zq::_XML_Element_Tag* tag = zq::AsTag(parser->CurElement())) {
        if (tag->IsTag("c") && !tag->IsEndTag())
          checksum += static_cast<int64_t>(tag->AttrView("r").size() + tag->AttrView("t").size());
      } else if (zq::_XML_Element_Value* value = zq::AsValue(parser->CurElement())) {
        checksum += static_cast<int64_t>(value->View().size());
      }
    }
    parser->Close();
  }
  if (err) state.SkipWithError("parse failed");
  benchmark::DoNotOptimize(checksum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_XmlWorksheet)->Unit(benchmark::kMillisecond);

/// The same, with the cell reference and the value made into strings as a handler keeping them would.
void BM_XmlWorksheetStrings(benchmark::State& state) {
  const std::string& xml = Sheet();
  int err = 0;
  zq::Ref<zq::_XML_Parse> parser = zq::_XML_Parse::New(nullptr, &err);
  int64_t checksum = 0;
  for (auto _ : state) {
    zq::Ref<zq::_XML_Buffer_Reader> reader = zq::_XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
    parser->Begin(reader.get(), &err);
    while (!err && !parser->IsEnd()) {
      parser->Parsing(&err);
      if (zq::_XML_Element_Tag* tag = zq::AsTag(parser->CurElement())) {
        if (zq::_STRING* r = tag->Attr_Value("r", &err)) checksum += r->Length();
      } else if (zq::_XML_Element_Value* value = zq::AsValue(parser->CurElement())) {
        checksum += value->Text(&err)->Length();
      }
    }
    parser->Close();
  }
  if (err) state.SkipWithError("parse failed");
  benchmark::DoNotOptimize(checksum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_XmlWorksheetStrings)->Unit(benchmark::kMillisecond);

}  // namespace

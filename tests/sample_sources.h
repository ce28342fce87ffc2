// Small source files of the shapes the readers take, made for any row of the
// dispatch table: text lines, tagged fields, comma-separated lines, and a
// 128-byte text header followed by fixed-length records of the row's length;
// and the same cut short. The bad-input tests import the cut ones; the fuzz
// targets' seed corpus starts from all of them (fuzz/seed_corpus.cpp).
#pragma once

#include <string>
#include <vector>

#include "readers/dispatch.h"

namespace ridu2::test {

struct SampleSource {
  const char* shape;
  std::string bytes;
  size_t headerLength = 0;  // bytes before the first contact, 0 when none
  size_t recordLength = 0;  // bytes of the last contact, cut to make a truncated last record
};

// A record of `length` bytes with the fields most logs have, at the places
// many fixed layouts put them.
inline std::string sampleRecord(size_t length, const std::string& call) {
  std::string record = call + std::string(12 - call.size(), ' ') + "07/04/95" + "23:05" + "14.025  " +
                       "599 579 Hans Berlin Y N CW  100 ";
  record.resize(length, ' ');
  return record;
}

inline std::vector<SampleSource> sampleSources(const DispatchRow& row) {
  const size_t length = row.recordLength > 0 ? static_cast<size_t>(row.recordLength) : 128;
  std::string header = "LOG FILE\r";
  header.resize(128, ' ');
  std::string blocks = header;
  for (const char* call : {"W1AW", "DL1ABC", "JA1XYZ"}) blocks += sampleRecord(length, call);
  const std::string adifHeader = "ADIF export\r\n<ADIF_VER:5>3.1.0<EOH>\r\n";
  const std::string adifContact = "<CALL:4>W1AW<QSO_DATE:8>19950704<TIME_ON:4>2305<BAND:3>20m<MODE:2>CW<EOR>\r\n";
  const std::string textLine = "DL1ABC      07/05/95 00:10   7.010 579 589 SSB\r\n";
  const std::string csvLine = "DL1ABC,07/05/95,0010,7010,579,589,SSB\r\n";
  return {
      {"text lines", "W1AW        07/04/95 23:05  14.025 599 579 CW\r\n" + textLine, 0, textLine.size()},
      {"tagged fields", adifHeader + adifContact + adifContact, adifHeader.size(), adifContact.size()},
      {"comma separated", "W1AW,07/04/95,2305,14025,599,579,CW\r\n" + csvLine, 0, csvLine.size()},
      {"header and records", blocks + '\x1a', header.size(), length + 1},
  };
}

struct CutSample {
  std::string name;  // what was cut, and of which shape
  std::string bytes;
};

// Each sample cut inside its header (where it has one) and inside its last record.
inline std::vector<CutSample> cutSamples(const DispatchRow& row) {
  std::vector<CutSample> cut;
  for (const SampleSource& sample : sampleSources(row)) {
    if (sample.headerLength > 0)
      cut.push_back({std::string("a truncated header (") + sample.shape + ")",
                     sample.bytes.substr(0, sample.headerLength / 2)});
    cut.push_back({std::string("a truncated last record (") + sample.shape + ")",
                   sample.bytes.substr(0, sample.bytes.size() - sample.recordLength / 2)});
  }
  return cut;
}

}  // namespace ridu2::test

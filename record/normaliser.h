// Bringing a filled transfer record to the suite's conventions before the
// callsign check: the record normaliser (every reader, every contact), the
// report-form step (some readers), and the band/frequency/mode conversions.
// All numbers here are single precision, as the stored frequencies are.
#pragma once

#include <string>

namespace ridu2 {

struct Settings;
struct TransferRecord;

// `call` without blanks; the overrides of text settings 142-154 in the manner
// of text setting 182; `code` as three digits or empty; QSL slots "Yes"/"No".
void normaliseRecord(const Settings& settings, TransferRecord& record);

// "599" becomes "5" + the rest of the report when `mode` begins with "SS".
void reportFormStep(TransferRecord& record);

// Frequency in MHz for a band in metres (28.5/28.0 below 12 m ... 0 from 161 m).
float bandToFrequency(float bandMetres, const std::string& mode);

// "SSB" above a band edge (28, 21, 14, 7, 3.5, 1.8), "CW" exactly on one, "" below 1.8.
std::string frequencyToMode(float mhz);

}  // namespace ridu2

// Parses an ADIF file with adif-parser-ts and prints the number of records and
// the parse's seconds (reading the file included), for the import benchmark.
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

const start = process.hrtime.bigint();
const text = fs.readFileSync(process.argv[2], 'latin1');
const parsed = AdifParser.parseAdi(text);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${parsed.records.length} ${seconds.toFixed(3)}`);

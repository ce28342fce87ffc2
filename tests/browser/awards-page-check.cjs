// Opens the award standings page in headless chromium and checks what a
// reader sees: at 1,280 pixels no column is cut, the header row stays in view
// while the page scrolls, the page's counts are those of the text, confirmed
// and worked cells differ in lightness (not in hue alone), and the page fits
// A4 landscape in print. Leaves a screenshot of the scrolled page.
//
// usage: node awards-page-check.cjs PUPPETEER_CORE_DIR PAGE.html TEXT.txt SCREENSHOT.png
'use strict';
const fs = require('fs');
const path = require('path');

const [moduleDir, pageFile, textFile, screenshotFile] = process.argv.slice(2);
const puppeteer = require(path.resolve(moduleDir));

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

// The text: the first line's counts, each standings table's rows of worked
// and confirmed entities, and the rows of the totals, as words.
function readText(text) {
  const lines = text.split('\n');
  const summary = lines[0].replace(/^Award standings: /, '');
  const tables = [];
  let totals = [];
  let inTotals = false;
  for (const line of lines) {
    const words = line.trim().split(/\s+/).filter(Boolean);
    if (line.startsWith('No  Pfx')) tables.push({ header: words.slice(4), entities: 0, footer: [] });
    else if (/^ *\d+ /.test(line) && tables.length && !inTotals) tables[tables.length - 1].entities++;
    else if (/^ +(worked|confirmed) /.test(line)) tables[tables.length - 1].footer.push(words);
    else if (line.startsWith('Entities ')) inTotals = true;
    else if (line.startsWith('DXCC Challenge')) inTotals = false;
    else if (inTotals && !/^ +wkd/.test(line) && words.length) totals.push(words);
  }
  return { summary, tables, totals };
}

function luminance(rgb) {
  const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map(Number).map((v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

(async () => {
  const text = readText(fs.readFileSync(textFile, 'latin1'));
  const browser = await puppeteer.launch({
    executablePath: process.env.RIDU2_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    // Nothing but the file itself may load.
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto('file://' + path.resolve(pageFile), { waitUntil: 'load' });
    check(requests.length === 1, 'the page loads more than itself: ' + requests.join(', '));

    // No column cut at 1,280 pixels: nothing reaches past the window's right edge.
    const layout = await page.evaluate(() => {
      const width = document.documentElement.clientWidth;
      let widest = 0;
      let cut = null;
      for (const cell of document.querySelectorAll('th, td')) {
        const box = cell.getBoundingClientRect();
        widest = Math.max(widest, box.right);
        if (box.right > width + 0.5 && !cut) cut = cell.textContent;
        if (cell.scrollWidth > cell.clientWidth + 1 && !cell.classList.contains('name') && !cut) cut = cell.textContent;
      }
      return { width, widest, cut, scrollWidth: document.documentElement.scrollWidth };
    });
    check(layout.cut === null, 'a cell is cut at 1280 px: ' + layout.cut);
    check(layout.scrollWidth <= layout.width, `the page is ${layout.scrollWidth} px wide in a ${layout.width} px window`);

    // The header row stays in view when the page scrolls past it.
    const sticky = await page.evaluate(() => {
      const table = document.querySelector('table.standings');
      const header = table.querySelector('thead th');
      const rows = table.querySelectorAll('tbody tr');
      const row = rows[Math.floor(rows.length / 2)];
      window.scrollTo(0, row.getBoundingClientRect().top + window.scrollY - 200);
      const box = header.getBoundingClientRect();
      const seen = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return { scrolled: window.scrollY, top: box.top, visible: seen === header || header.contains(seen) };
    });
    check(sticky.scrolled > 0, 'the page does not scroll');
    check(Math.abs(sticky.top) <= 1 && sticky.visible,
          `the header row is not in view when scrolled by ${sticky.scrolled} px (its top at ${sticky.top})`);
    await page.screenshot({ path: screenshotFile });

    // The counts of the page are those of the text.
    const shown = await page.evaluate(() => {
      const words = (row) => row.innerText.trim().split(/\s+/);
      const summary = document.querySelector('p.summary').textContent.replace(/^.*?: /, '');
      const tables = [...document.querySelectorAll('table.standings')].map((table) => ({
        header: [...table.querySelectorAll('thead th')].slice(4).map((th) => th.textContent),
        entities: table.querySelectorAll('tbody tr').length,
        footer: [...table.querySelectorAll('tfoot tr')].map(words),
      }));
      const totals = [...document.querySelectorAll('table.totals tbody tr')].map(words);
      return { summary, tables, totals };
    });
    const shortNames = { All: 'All', CW: 'CW', Phone: 'Ph', Digital: 'Dg' };
    for (const table of shown.tables) table.header = table.header.map((name) => shortNames[name] || name);
    check(shown.summary === text.summary, `the page says "${shown.summary}", the text "${text.summary}"`);
    check(JSON.stringify(shown.tables) === JSON.stringify(text.tables),
          'the standings differ:\npage ' + JSON.stringify(shown.tables) + '\ntext ' + JSON.stringify(text.tables));
    check(text.tables.length >= 2, 'the log should fill more than one table, it fills ' + text.tables.length);
    check(JSON.stringify(shown.totals) === JSON.stringify(text.totals),
          'the totals differ:\npage ' + JSON.stringify(shown.totals) + '\ntext ' + JSON.stringify(text.totals));

    // Confirmed and worked: apart in lightness, and in their letter.
    const marks = await page.evaluate(() => {
      const style = (selector) => {
        const cell = document.querySelector(selector);
        return cell && { background: getComputedStyle(cell).backgroundColor, color: getComputedStyle(cell).color,
                         text: cell.textContent };
      };
      return { confirmed: style('tbody td.c'), worked: style('tbody td.w') };
    });
    check(marks.confirmed && marks.worked, 'the page shows no confirmed or no worked cell');
    if (marks.confirmed && marks.worked) {
      const [a, b] = [luminance(marks.confirmed.background), luminance(marks.worked.background)].sort();
      check((b + 0.05) / (a + 0.05) >= 3, `confirmed and worked cells are too alike in lightness: ${JSON.stringify(marks)}`);
      check(marks.confirmed.text !== marks.worked.text, 'confirmed and worked cells show the same letter');
    }

    // Printed on A4 landscape (277 mm between the margins, 1,047 px at 96 dpi).
    await page.emulateMediaType('print');
    await page.setViewport({ width: 1047, height: 740 });
    const printed = await page.evaluate(() => document.documentElement.scrollWidth);
    check(printed <= 1047, `printed, the page is ${printed} px wide, A4 holds 1047`);
    const pdf = await page.pdf({ format: 'A4', landscape: true });
    check(pdf.length > 1000, 'no PDF printed');
  } finally {
    await browser.close();
  }
  if (failures.length) {
    for (const failure of failures) console.error('FAIL: ' + failure);
    process.exit(1);
  }
  console.log('the page passes every check; screenshot in ' + screenshotFile);
})().catch((error) => {
  console.error('FAIL: ' + (error && error.stack ? error.stack : error));
  process.exit(1);
});

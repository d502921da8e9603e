// Loads pages in headless Chromium and measures their layout, for the service's browser test.
//
//   node measure.mjs --shots DIR [--widths 360,1280] [--page-seconds 20] [--total-seconds 120]
//                    [--chromium /usr/bin/chromium] NAME=URL...
//
// Prints one JSON line per page and width: the document's scroll width, the window's inner width
// and height, the direction its text runs ("ltr" or "rtl"), the bottom of the #headline element (null without one), the boxes that scroll
// sideways inside the page (a table wider than its column), the console's errors and
// warnings (policy violations among them), the requests that failed (the browser's own favicon
// request and the page's own answer left out: its status is the line's `status`), and the path of a full-page screenshot saved as DIR/NAME-WIDTH.png. A page
// that cannot be loaded gives a line with "error".
// Exit status: 0 when every line was printed, 1 on a bad call, a failed launch or the overall
// time running out, 3 when puppeteer-core is not installed (npm ci in this folder).
import { mkdirSync } from "node:fs";
import { join } from "node:path";

// The window of each width: a phone held upright, a laptop screen. Not emulated as a mobile
// device: a phone's browser zooms out to fit a page too wide for it, which would widen
// window.innerWidth along with the page and hide the overflow measured here.
const VIEWPORTS = {
  360: { width: 360, height: 740, deviceScaleFactor: 1 },
  1280: { width: 1280, height: 900, deviceScaleFactor: 1 },
};

const USAGE =
  "usage: node measure.mjs --shots DIR [--widths 360,1280] [--page-seconds N]" +
  " [--total-seconds N] [--chromium PATH] NAME=URL...";

// Returns the options and pages of the command line, or a text saying what is wrong.
function parseArgs(argv) {
  const options = {
    shots: null,
    widths: [360, 1280],
    pageSeconds: 20,
    totalSeconds: 120,
    chromium: "/usr/bin/chromium",
    pages: [],
  };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    const seconds = () => {
      const n = Number(value());
      if (!Number.isFinite(n) || n <= 0 || n > 3600) throw new Error(`${arg}: 1 to 3600 seconds`);
      return n;
    };
    if (arg === "--shots") options.shots = value();
    else if (arg === "--chromium") options.chromium = value();
    else if (arg === "--page-seconds") options.pageSeconds = seconds();
    else if (arg === "--total-seconds") options.totalSeconds = seconds();
    else if (arg === "--widths") {
      options.widths = value().split(",").map(Number);
      const unknown = options.widths.filter((w) => !(w in VIEWPORTS));
      if (unknown.length > 0) throw new Error(`unknown width ${unknown.join(",")}: 360 or 1280`);
    } else if (/^[A-Za-z0-9_-]+=\S+$/.test(arg)) {
      const at = arg.indexOf("=");
      options.pages.push({ name: arg.slice(0, at), url: arg.slice(at + 1) });
    } else throw new Error(`unknown argument ${arg}`);
  }
  if (!options.shots) throw new Error("--shots is needed");
  if (options.pages.length === 0) throw new Error("no NAME=URL given");
  return options;
}

// Whether the URL is the icon the browser asks every site for by itself: the pages name none, and
// its answer is not theirs to account for.
function isFavicon(url) {
  try {
    return new URL(url).pathname === "/favicon.ico";
  } catch {
    return false;
  }
}

// Measures one page at one width in a fresh tab and returns its line.
async function measure(browser, page, width, options) {
  const line = { name: page.name, url: page.url, width };
  const tab = await browser.newPage();
  // Each width loads the page afresh: a kept copy would be revalidated and answered 304.
  await tab.setCacheEnabled(false);
  const messages = [];
  const failed = [];
  tab.on("console", (message) => {
    const type = message.type();
    const wanted = type === "error" || type === "warn" || type === "warning";
    // the browser's report of the page's own status, which the line's `status` gives
    const ownStatus =
        message.location().url === page.url && message.text().startsWith("Failed to load resource");
    if (wanted && !ownStatus && !isFavicon(message.location().url)) {
      messages.push({ type, text: message.text() });
    }
  });
  tab.on("pageerror", (error) => messages.push({ type: "error", text: String(error) }));
  tab.on("requestfailed", (request) => {
    if (!isFavicon(request.url())) {
      failed.push(`${request.url()}: ${request.failure()?.errorText ?? "failed"}`);
    }
  });
  tab.on("response", (response) => {
    const own = response.request().isNavigationRequest() && response.frame() === tab.mainFrame();
    if (response.status() >= 400 && !own && !isFavicon(response.url())) {
      failed.push(`${response.url()}: HTTP ${response.status()}`);
    }
  });
  try {
    await tab.setViewport(VIEWPORTS[width]);
    const response = await tab.goto(page.url, {
      waitUntil: "load",
      timeout: options.pageSeconds * 1000,
    });
    line.status = response ? response.status() : null;
    Object.assign(
      line,
      await tab.evaluate(() => {
        const headline = document.getElementById("headline");
        return {
          scrollWidth: document.documentElement.scrollWidth,
          clientWidth: document.documentElement.clientWidth,
          innerWidth: window.innerWidth,
          innerHeight: window.innerHeight,
          dir: getComputedStyle(document.documentElement).direction,
          headlineBottom: headline ? headline.getBoundingClientRect().bottom : null,
          // Boxes that scroll sideways inside the page: a table or log cut at the screen's edge.
          scrollingBoxes: [...document.body.querySelectorAll("*")]
            .filter((e) => e.scrollWidth > e.clientWidth && e.clientWidth > 0)
            .filter((e) => ["auto", "scroll"].includes(getComputedStyle(e).overflowX))
            .map((e) => `${e.localName}${e.id ? "#" + e.id : ""}.${e.getAttribute("class")}`),
        };
      }),
    );
    line.screenshot = join(options.shots, `${page.name}-${width}.png`);
    await tab.screenshot({ path: line.screenshot, fullPage: true });
  } catch (error) {
    line.error = String(error && error.message ? error.message : error);
  } finally {
    line.console = messages;
    line.failedRequests = failed;
    await tab.close().catch((error) => process.stderr.write(`measure: ${error.message}\n`));
  }
  return line;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (error) {
    process.stderr.write(`measure: ${error.message}\n${USAGE}\n`);
    return 1;
  }
  let puppeteer;
  try {
    puppeteer = (await import("puppeteer-core")).default;
  } catch (error) {
    if (error.code !== "ERR_MODULE_NOT_FOUND") {
      process.stderr.write(`measure: puppeteer-core could not be loaded: ${error.message}\n`);
      return 1;
    }
    process.stderr.write(
      "measure: puppeteer-core is not installed in tests/browser" +
        " (bash scripts/install-deps.sh test)\n",
    );
    return 3;
  }
  mkdirSync(options.shots, { recursive: true });

  let browser = null;
  const overall = setTimeout(() => {
    process.stderr.write(`measure: gave up after ${options.totalSeconds} s\n`);
    if (browser) browser.process()?.kill("SIGKILL");
    process.exit(1);
  }, options.totalSeconds * 1000);
  try {
    browser = await puppeteer.launch({
      executablePath: options.chromium,
      headless: true,
      timeout: options.pageSeconds * 1000,
      // Every call to the browser (a measurement, a screenshot) bounded like a page load.
      protocolTimeout: options.pageSeconds * 1000,
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--disable-dev-shm-usage",
        "--disable-component-update",
        "--no-first-run",
      ],
    });
  } catch (error) {
    process.stderr.write(`measure: could not start ${options.chromium}: ${error.message}\n`);
    clearTimeout(overall);
    return 1;
  }
  try {
    for (const page of options.pages) {
      for (const width of options.widths) {
        process.stdout.write(JSON.stringify(await measure(browser, page, width, options)) + "\n");
      }
    }
  } finally {
    await browser.close().catch(() => browser.process()?.kill("SIGKILL"));
    clearTimeout(overall);
  }
  return 0;
}

process.exitCode = await main();

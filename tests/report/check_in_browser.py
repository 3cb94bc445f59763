#!/usr/bin/env python3
"""Opens an HTML report from its file in headless Chromium and checks it as a reader sees it.

Usage: check_in_browser.py CHROMIUM REPORT.html REPORT.json OUTPUT_FOLDER

Chromium is driven through the DevTools protocol on a pipe (--remote-debugging-pipe). The check
fails when the page logs a console message of level warning or error (a Content-Security-Policy
violation among them), throws, or makes any request besides the page itself; when a figure
that the page shows differs from the JSON report of the same run; or when the page does not
print on A4. It writes first-screen.png (the first screen at 1280 x 900) and report.pdf (the
page printed) into OUTPUT_FOLDER. Every wait is for a message from the browser; the overall
limit only keeps a browser that never answers from hanging the test run.
"""
import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

LIMIT_SECONDS = 240
GROUP_MARK = "\u202f"


class Browser:
    def __init__(self, chromium, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-default-apps", "--disable-extensions", "--mute-audio",
            "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank",
        ]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        # The protocol's pipe is the browser's descriptors 3 (commands) and 4 (answers).
        command = ["/bin/sh", "-c",
                   'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser_read, from_browser_write),
                   chromium] + flags
        self.process = subprocess.Popen(
            command, pass_fds=(to_browser_read, from_browser_write),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.deadline = time.monotonic() + LIMIT_SECONDS

    def _read_message(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            ready, _, _ = select.select([self.from_browser], [], [], max(left, 0))
            if not ready:
                raise RuntimeError("the browser did not answer within %d s" % LIMIT_SECONDS)
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe: "
                                   + self.process.stderr.read().decode(errors="replace")[-2000:])
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s failed: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method):
        for k, event in enumerate(self.events):
            if event.get("method") == method:
                del self.events[k]
                return event
        while True:
            event = self._read_message()
            if event.get("method") == method:
                return event
            self.events.append(event)

    def close(self):
        try:
            self.send("Browser.close")
        except RuntimeError:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def number(text):
    return int(text.replace(GROUP_MARK, "").strip())


# Collects what the page shows: the text of every element that carries a figure.
PAGE_FIGURES = r"""
(() => {
  // A box that shows a byte the page cannot show (its value in hex, in its title) reads as the
  // character of that value, as the JSON report gives it.
  const shown = cell => {
    const copy = cell.cloneNode(true);
    for (const box of copy.querySelectorAll('.byte')) {
      box.replaceWith(String.fromCharCode(parseInt(box.title.slice(2), 16)));
    }
    return copy.textContent;
  };
  const cells = (selector, which) => [...document.querySelectorAll(selector)].map(
      row => which.map(k => shown(row.cells[k])));
  const figures = {};
  for (const e of document.querySelectorAll('[id]')) figures[e.id] = e.textContent;
  return JSON.stringify({
    figures,
    ending: document.getElementById('status').dataset.ending,
    top: cells('#top-notations tbody tr', [1, 2]),
    listed: cells('#problem-list tbody tr', [0, 1, 2, 3]),
    skipped: cells('#skipped-records tbody tr', [0, 1]),
    width: document.documentElement.scrollWidth,
    viewport: window.innerWidth,
  });
})()
"""


def compare(shown, report):
    """The differences between the figures the page shows and the JSON report's."""
    wrong = []
    figures = shown["figures"]

    def expect(id, value):
        if id not in figures:
            wrong.append("the page shows no #%s" % id)
        elif number(figures[id]) != value:
            wrong.append("#%s shows %r, the JSON has %d" % (id, figures[id], value))

    records, problems, run = report["records"], report["problems"], report["run"]
    expect("lines-analysed", run["linesAnalysed"])
    expect("records-processed", records["processed"])
    expect("records-problems", records["problems"])
    expect("problem-lines", problems["lines"])
    expect("distinct-notations", problems["distinctNotations"])
    if report["unreadableRecords"] is not None:
        expect("unreadable-records", report["unreadableRecords"]["total"])
    for reason, count in problems["byReason"].items():
        expect("reason-%s-problems" % reason, count)
    for kind, counts in records["byKind"].items():
        expect("kind-%s-processed" % kind.replace(" ", "-"), counts["processed"])
        expect("kind-%s-problems" % kind.replace(" ", "-"), counts["problems"])
    for counts in report["mainClasses"]:
        expect("class-%s-processed" % counts["class"], counts["numbers"]["processed"])
        expect("class-%s-problems" % counts["class"], counts["numbers"]["problems"])
    top = [[t["notation"], t["problems"]] for t in problems["topNotations"]]
    if [[n, number(c)] for n, c in shown["top"]] != top:
        wrong.append("the notations that cause the most problems differ: %r against %r"
                     % (shown["top"][:3], top[:3]))
    listed = [[p["line"], p["itemId"], p["notation"], p["component"]] for p in problems["listed"]]
    if [[number(l), i, n, c] for l, i, n, c in shown["listed"]] != listed:
        wrong.append("the listed problems differ from the JSON's")
    if report["unreadableRecords"] is not None:
        skipped = [[r["number"], r["offset"]] for r in report["unreadableRecords"]["listed"]]
        if [[number(a), number(b)] for a, b in shown["skipped"]] != skipped:
            wrong.append("the unreadable records differ from the JSON's")
    if shown["ending"] != run["ending"]:
        wrong.append("the page says the run ended %r, the JSON %r" % (shown["ending"],
                                                                      run["ending"]))
    if shown["width"] > shown["viewport"]:
        wrong.append("the page is %d pixels wide in a %d pixel window"
                     % (shown["width"], shown["viewport"]))
    return wrong


def complaints(events, page_url):
    """The console messages, exceptions and requests other than the page itself."""
    found = []
    for event in events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "warning",
                                                                           "assert"):
            found.append("console %s: %r" % (params["type"], params.get("args")))
        elif method == "Runtime.exceptionThrown":
            found.append("exception: %r" % params.get("exceptionDetails"))
        elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
            entry = params["entry"]
            found.append("log %s (%s): %s" % (entry["level"], entry["source"], entry["text"]))
        elif method == "Network.requestWillBeSent" and params["request"]["url"] != page_url:
            found.append("request: %s" % params["request"]["url"])
    return found


def main():
    chromium, html, report_json, output = sys.argv[1:5]
    os.makedirs(output, exist_ok=True)
    with open(report_json, encoding="utf-8") as f:
        report = json.load(f)
    page_url = "file://" + os.path.abspath(html)
    profile = tempfile.mkdtemp(prefix="udcsplit-chromium-")
    browser = Browser(chromium, profile)
    try:
        targets = browser.send("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        session = browser.send("Target.attachToTarget",
                               {"targetId": page["targetId"], "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            browser.send(domain + ".enable", session=session)
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False},
                     session=session)
        browser.send("Page.navigate", {"url": page_url}, session=session)
        browser.wait_for("Page.loadEventFired")
        shown = json.loads(browser.send("Runtime.evaluate",
                                        {"expression": PAGE_FIGURES, "returnByValue": True},
                                        session=session)["result"]["value"])
        shot = browser.send("Page.captureScreenshot", {"format": "png"}, session=session)
        with open(os.path.join(output, "first-screen.png"), "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        pdf = base64.b64decode(browser.send(
            "Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True},
            session=session)["data"])
        with open(os.path.join(output, "report.pdf"), "wb") as f:
            f.write(pdf)
        wrong = complaints(browser.events, page_url) + compare(shown, report)
        # A4 is 595 x 842 points; the page's @page rule asks for it.
        if b"/MediaBox [0 0 595" not in pdf and b"/MediaBox [0 0 594" not in pdf:
            wrong.append("the printed page is not A4")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    for line in wrong:
        print("check_in_browser: " + line)
    if wrong:
        return 1
    print("check_in_browser: %s opened with no console message and no request; %d figures "
          "match the JSON; screenshot in %s" % (html, len(shown["figures"]), output))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The inbox in a real browser: headless Chromium driven through WebDriver, on a fresh inbox on
the loopback, as a player and the organiser meet it.

    browser_test.py ZELVAN_INBOX EXAMPLES_FOLDER FETCH_AXE [SCREENSHOTS_FOLDER]

A player sends a recording through the real form and reads the verdict and the receipt; the
organiser signs in with the printed link, finds the submission, disqualifies it and closes the
event; the standings change accordingly; a form on a page of another loopback port that posts
to the inbox is refused. Every page reads without sideways scrolling on a phone's width, passes
tidy -errors, and axe-core (fetched by FETCH_AXE) finds no violation of serious or critical
impact in it. With SCREENSHOTS_FOLDER, the player's answer, the standings and the organiser's
list are saved there as PNG. Exit 0 when all holds, 77 when no browser can run here (the reason
on stdout), 1 otherwise. Under the test command (ZELVAN_ALL_TOOLS set), which installed the
browser first, a missing browser is a failure rather than a skip."""
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser import axe_source, axe_violations, chromium, no_browser  # noqa: E402
from inbox_client import Inbox, request, upload  # noqa: E402

EXE, EXAMPLES, FETCH_AXE = sys.argv[1:4]
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
CUP = os.path.abspath(os.path.join(EXAMPLES, "cup"))
RECORDING = os.path.join(CUP, "alice", "run2.rec")
# Sent by the other players beforehand, by a tool.
OTHERS = ["alice/run1.rec", "bob/run1.rec", "bob/run2.rec", "carol/run1.rec", "carol/run2.rec"]
PHONE, DESKTOP = (390, 844), (1000, 800)
# Violations of these impacts fail the test; minor and moderate ones are printed.
FAILING_IMPACTS = {"serious", "critical"}


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


class ForeignSite:
    """Another origin on the loopback: a page whose forms post to the inbox."""

    def __init__(self, inbox_port):
        page = f"""<!DOCTYPE html><html lang="en"><head><title>Elsewhere</title></head><body>
<form id="upload" method="post" action="http://127.0.0.1:{inbox_port}/recordings"
      enctype="multipart/form-data"><input name="player" value="mallory">
<button id="send">Send</button></form>
<form id="close" method="post" action="http://127.0.0.1:{inbox_port}/organiser/close-now">
<input name="form_token" value="guessed"><button id="close-now">Close</button></form>
</body></html>""".encode()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.end_headers()
                self.wfile.write(page)

            def log_message(self, *args):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Checks:
    """What every page must pass: tidy, the phone's width, axe-core."""

    def __init__(self, driver, axe_source, work):
        self.driver, self.axe, self.work = driver, axe_source, work
        self.problems = []

    def page(self, name):
        driver = self.driver
        html = driver.execute_script("return document.documentElement.outerHTML")
        # tidy reads the page as served: fetched again with the browser's cookies. The answer
        # to a POST cannot be fetched again; its text as the browser holds it stands in.
        cookies = "; ".join(f"{c['name']}={c['value']}" for c in driver.get_cookies())
        try:
            fetched = urllib.request.urlopen(urllib.request.Request(
                driver.current_url, headers={"Cookie": cookies}), timeout=10).read()
        except urllib.error.HTTPError as answer:
            fetched = answer.read() if answer.code != 405 else (
                "<!DOCTYPE html>\n" + html).encode()
        path = os.path.join(self.work, name + ".html")
        with open(path, "wb") as f:
            f.write(fetched)
        tidy = subprocess.run(["tidy", "-errors", "-quiet", path], capture_output=True,
                              text=True, timeout=30)
        if tidy.returncode >= 2:
            self.problems.append(f"{name}: tidy -errors: {tidy.stderr.strip()}")
        for width, height in (DESKTOP, PHONE):
            driver.set_window_size(width, height)
            overflow = driver.execute_script(
                "return document.documentElement.scrollWidth - window.innerWidth")
            if overflow > 0 and (width, height) == PHONE:
                self.problems.append(f"{name}: {overflow} px of sideways scrolling on a phone")
            for impact, rule, count, text in axe_violations(driver, self.axe):
                line = f"{name} at {width} px: axe-core {impact}: {rule} ({count}): {text}"
                if impact in FAILING_IMPACTS:
                    self.problems.append(line)
                else:
                    print(line)
        driver.set_window_size(*DESKTOP)
        expect(html, f"{name}: an empty page")


def text_once(driver, words, timeout=30):
    """The page's text once it holds `words`, or as it is after `timeout` seconds: a click that
    sends a form returns before the answer has loaded."""
    from selenium.common.exceptions import TimeoutException, WebDriverException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait

    def body(d):
        return d.find_element(By.TAG_NAME, "body").text

    try:
        WebDriverWait(driver, timeout, ignored_exceptions=(WebDriverException,)).until(
            lambda d: words in body(d))
    except TimeoutException:
        pass
    try:
        return body(driver)
    except WebDriverException as failure:
        return f"(no page: {failure.msg})"


def shot(driver, name, size):
    if SHOTS:
        driver.set_window_size(*size)
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.set_window_size(size[0], min(max(size[1], height), 1400))
        driver.save_screenshot(os.path.join(SHOTS, name))
        driver.set_window_size(*DESKTOP)


def run(work):
    axe = axe_source(FETCH_AXE)
    driver, why = chromium(os.path.join(work, "profile"), DESKTOP)
    if driver is None:
        return no_browser(why)
    from selenium.webdriver.common.by import By
    with Inbox(EXE, os.path.join(work, "data"), "--title", "Example cup, 1 May") as inbox:
        foreign = ForeignSite(inbox.port)
        base = f"http://127.0.0.1:{inbox.port}/"
        for name in OTHERS:
            with open(os.path.join(CUP, name), "rb") as f:
                status, _ = upload(inbox.port, name.split("/")[0], f.read())
            expect(status == 201, f"{name}: {status}")
        checks = Checks(driver, axe, work)
        try:
            driver.set_page_load_timeout(30)
            driver.set_script_timeout(60)
            # The player.
            driver.get(base)
            checks.page("event")
            driver.find_element(By.ID, "player").send_keys("alice")
            driver.find_element(By.ID, "recording").send_keys(RECORDING)
            driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
            text = text_once(driver, "Received")
            for line in ("Level: QWQUU001.LEV", "Time:      0:12,34", "Points: 100",
                         "Scored: 100 points.", "alice's place now: 1", "SHA-256", "Received"):
                expect(line in text, f"the answer lacks {line!r}: {text}")
            receipt = driver.find_element(By.CSS_SELECTOR, "dd a").get_attribute("href")
            checks.page("answer")
            shot(driver, "inbox-answer.png", (720, 640))

            # A form elsewhere that posts to the inbox is refused, the player's and the desk's.
            for button in ("send", "close-now"):
                driver.get(foreign.url)
                driver.find_element(By.ID, button).click()
                text = text_once(driver, "sent from a page of another site")
                expect("sent from a page of another site" in text,
                       f"a foreign form ({button}) was not refused: {text}")

            # The organiser.
            driver.get(inbox.link)
            checks.page("sign-in")
            driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
            text = text_once(driver, "6 submissions")
            expect(driver.current_url == base + "organiser", driver.current_url)
            expect("6 submissions" in text, f"the desk: {text}")
            checks.page("desk")
            shot(driver, "inbox-organiser.png", (1000, 700))
            # The latest first: the run sent through the form.
            driver.find_element(By.LINK_TEXT, "alice").click()
            expect("0:12,34" in text_once(driver, "0:12,34"), "not the run sent")
            checks.page("review")
            driver.find_element(By.ID, "reason").send_keys("Sent by a friend")
            driver.find_element(By.XPATH, "//button[text()='Disqualify']").click()
            expect("Sent by a friend" in text_once(driver, "Sent by a friend"),
                   "the disqualification is not shown")
            driver.get(base + "organiser")
            driver.find_element(By.XPATH, "//button[text()='Close now']").click()
            text = text_once(driver, "Closed since")
            expect("Closed since" in text and "Open now" in text, f"closing: {text}")

            # The standings changed, the receipt stays, the form is gone.
            csv = request(inbox.port, "GET", "/standings.csv")[2].decode()
            expect("0:12,34" not in csv and "alice" in csv, f"a disqualified run is ranked: {csv}")
            driver.get(base + "standings")
            text = driver.find_element(By.TAG_NAME, "body").text
            expect("Sent by a friend" in text, f"the disqualified run is not shown: {text}")
            # The page's own style applies under the inbox's policy.
            expect(driver.execute_script(
                "return getComputedStyle(document.body).maxWidth") != "none",
                "the standings page's style was blocked")
            checks.page("standings")
            shot(driver, "inbox-standings.png", (1280, 720))
            driver.get(receipt)
            expect("Disqualified by the organiser: Sent by a friend" in
                   driver.find_element(By.TAG_NAME, "body").text, "the receipt")
            driver.get(base)
            expect(not driver.find_elements(By.ID, "recording") and
                   "Closed since" in driver.find_element(By.TAG_NAME, "body").text,
                   "the event's page still takes uploads")
            checks.page("closed")
        finally:
            driver.quit()
            foreign.close()
        inbox.stop()
    expect(not checks.problems, "\n".join(checks.problems))
    return 0


if __name__ == "__main__":
    folder = tempfile.mkdtemp(prefix="zelvan-inbox-browser-")
    try:
        sys.exit(run(folder))
    except AssertionError as failure:
        print(f"browser: {failure}")
        sys.exit(1)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

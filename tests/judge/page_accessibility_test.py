#!/usr/bin/env python3
"""The judge's standings pages in a real browser, as readers with any screen, scheme or
assistive technology meet them: headless Chromium through WebDriver, with axe-core.

    page_accessibility_test.py ZELVAN_JUDGE EXAMPLES_FOLDER FETCH_AXE [SCREENSHOTS_FOLDER]

The example cup's page by player and by run, a page of very long names, and one asked for with
an empty title: axe-core (fetched by FETCH_AXE) finds no violation at all in any of them, in the
light and the dark scheme, on a desktop's and a phone's width; no page scrolls sideways, and on
a desktop no column is pushed out of the table's frame; printed on A4, every column of every row
is on the sheet. Each row is named by the text of its name alone. With SCREENSHOTS_FOLDER, the
example cup's page by player is saved there as standings.png (light, desktop),
standings-dark.png and standings-phone.png. Exit 0 when all holds, 77 when no browser can run
here (the reason on stdout), 1 otherwise; under the test command (ZELVAN_ALL_TOOLS set) a
missing browser is a failure."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser import axe_source, axe_violations, chromium, no_browser  # noqa: E402

JUDGE, EXAMPLES, FETCH_AXE = (os.path.abspath(a) for a in sys.argv[1:4])
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
DESKTOP, PHONE = (1280, 800), (366, 800)
# An A4 sheet's width inside the page's 12 mm margins, in CSS pixels.
A4_CONTENT_WIDTH = round((210 - 2 * 12) / 25.4 * 96)
# The names that once cut a phone's table and pushed columns off a printed sheet.
LONG_PATH = ("Aleksandra_Wisniewska", "QWQUU001_final_attempt_personal_best_2026_05_01.rec")
LONG_NAME = ("Maximiliana_Aurelia_Konstantinopoulou-Vanderbilt_de_la_Fuente_y_Montenegro"
             "_of_the_Northern_Qualifier_Group_B")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def judge(arguments, cwd, out):
    result = subprocess.run([JUDGE, *arguments], cwd=cwd, capture_output=True, timeout=60)
    expect(result.returncode == 0, f"{arguments}: {result.returncode} {result.stderr.decode()}")
    with open(out, "wb") as f:
        f.write(result.stdout)
    return "file://" + out


def row_names(arguments, cwd):
    """The names that head the rows, as the judge's tsv gives them (its reversible escapes are
    the page's for these names, which hold no backslash)."""
    result = subprocess.run([JUDGE, "--format", "tsv", *arguments], cwd=cwd,
                            capture_output=True, text=True, timeout=60)
    lines = result.stdout.splitlines()
    column = lines[0].split("\t").index("player" if "--by-player" in arguments else "path")
    return [line.split("\t")[column] for line in lines[1:]]


def long_names_cup(work):
    cup = os.path.join(work, "long")
    runs = [os.path.join(EXAMPLES, "cup", name) for name in ("alice/run2.rec", "bob/run1.rec")]
    for folder, name in (LONG_PATH, (LONG_NAME, "run.rec"), ("dave@example.com", "run.rec"),
                         ("erin\u00ad", LONG_NAME[:60] + ".rec")):
        os.makedirs(os.path.join(cup, folder), exist_ok=True)
        shutil.copy(runs[len(folder) % 2], os.path.join(cup, folder, name))
    return work


class Checks:
    def __init__(self, driver, axe_source):
        self.driver, self.axe = driver, axe_source
        self.problems = []

    def emulate(self, media, scheme):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "media": media, "features": [{"name": "prefers-color-scheme", "value": scheme}]})

    def page(self, name, url, names):
        driver = self.driver
        driver.get(url)
        source = driver.page_source
        if "<wbr>" in source:
            self.problems.append(f"{name}: a break element puts a blank into a row's name")
        shown = driver.execute_script(
            "return [...document.querySelectorAll('tbody th')].map(th => th.textContent)")
        if shown != names:
            self.problems.append(f"{name}: the rows are named {shown}, not {names}")
        for scheme in ("light", "dark"):
            self.emulate("screen", scheme)
            for width, height in (DESKTOP, PHONE):
                where = f"{name}, {scheme}, {width} px"
                driver.set_window_size(width, height)
                overflow = driver.execute_script(
                    "return document.documentElement.scrollWidth - window.innerWidth")
                if overflow > 0:
                    self.problems.append(f"{where}: {overflow} px of sideways scrolling")
                if (width, height) == DESKTOP:
                    hidden = driver.execute_script(
                        "const f = document.querySelector('.standings');"
                        "return f.scrollWidth - f.clientWidth")
                    if hidden > 0:
                        self.problems.append(f"{where}: {hidden} px of the table out of its frame")
                for impact, rule, count, text in axe_violations(driver, self.axe):
                    self.problems.append(f"{where}: axe-core {impact}: {rule} ({count}): {text}")
        # As printed on an A4 sheet: every cell of every row on it.
        self.emulate("print", "light")
        driver.set_window_size(A4_CONTENT_WIDTH, 1100)
        cut = driver.execute_script(
            "const w = document.documentElement.clientWidth;"
            "return [...document.querySelectorAll('th, td')]"
            ".filter(c => c.getBoundingClientRect().right > w + 1).length")
        if cut:
            self.problems.append(f"{name}, printed: {cut} cells beyond the A4 sheet's width")
        self.emulate("screen", "light")
        driver.set_window_size(*DESKTOP)

    def shots(self, url):
        driver = self.driver
        driver.get(url)
        for picture, scheme, (width, height) in (("standings.png", "light", (1200, 440)),
                                                  ("standings-dark.png", "dark", (1200, 440)),
                                                  ("standings-phone.png", "light", (390, 844))):
            self.emulate("screen", scheme)
            driver.set_window_size(width, height)
            driver.save_screenshot(os.path.join(SHOTS, picture))
        self.emulate("screen", "light")


def run(work):
    axe = axe_source(FETCH_AXE)
    driver, why = chromium(os.path.join(work, "profile"), DESKTOP)
    if driver is None:
        return no_browser(why)
    long_cup = long_names_cup(work)
    pages = [
        ("by player", ["--rank", "--by-player", "--title", "Example cup, 1 May", "cup"],
         EXAMPLES),
        ("by player with digests", ["--rank", "--by-player", "--sha256", "cup"], EXAMPLES),
        ("by run", ["--rank", "cup"], EXAMPLES),
        ("long names by player", ["--rank", "--by-player", "long"], long_cup),
        ("long names by run", ["--rank", "--sha256", "long"], long_cup),
        ("an empty title", ["--title", "", "cup"], EXAMPLES),
    ]
    checks = Checks(driver, axe)
    try:
        driver.set_page_load_timeout(30)
        driver.set_script_timeout(60)
        for number, (name, arguments, cwd) in enumerate(pages):
            url = judge(["--format", "html", *arguments], cwd,
                        os.path.join(work, f"page{number}.html"))
            names = row_names([a for a in arguments if a not in ("", "--title") and
                               not a.startswith("Example")], cwd)
            checks.page(name, url, names)
            if SHOTS and number == 0:
                checks.shots(url)
    finally:
        driver.quit()
    expect(not checks.problems, "\n".join(checks.problems))
    return 0


if __name__ == "__main__":
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="zelvan-judge-page-")
    try:
        sys.exit(run(folder))
    except AssertionError as failure:
        print(f"page: {failure}")
        sys.exit(1)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

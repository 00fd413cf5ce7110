"""What the browser tests share: headless Chromium through WebDriver, started as a test may
start it here, and axe-core run on the page it shows."""
import os
import shutil
import subprocess


def chromium(profile, size):
    """A headless Chromium of its own (`profile` its fresh user data folder) at `size`, and
    None; or None and why no browser can run here."""
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        return None, "no python3-selenium here: bash tools/install-deps.sh --test"
    driver_path = shutil.which("chromedriver")
    binary = shutil.which("chromium")
    if not driver_path or not binary:
        return None, "no chromium or chromium-driver here: bash tools/install-deps.sh --test"
    options = webdriver.ChromeOptions()
    options.binary_location = binary
    # As root on a machine whose only network is the loopback: no sandbox, and nothing that
    # reaches out by itself.
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                 f"--window-size={size[0]},{size[1]}"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(driver_path), options=options), None


def axe_source(fetch_axe):
    """axe-core's script, fetched once by the project's script `fetch_axe`."""
    found = subprocess.run(["bash", fetch_axe], capture_output=True, text=True, timeout=300)
    if found.returncode != 0:
        raise AssertionError("axe-core could not be fetched: " + found.stderr)
    with open(found.stdout.strip(), encoding="utf-8") as f:
        return f.read()


def axe_violations(driver, source):
    """axe-core's violations on the page shown, each as [impact, rule, nodes, help]."""
    driver.execute_script(source)
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then(r => done(r.violations.map("
        "v => [v.impact, v.id, v.nodes.length, v.help])),"
        " e => done([['critical', 'axe-failed', 0, String(e)]]));")


def no_browser(why):
    """The exit status of a browser test that cannot start one: 77, a skip that says why; but
    under the test command (ZELVAN_ALL_TOOLS set), which installed the browser, a failure."""
    if os.environ.get("ZELVAN_ALL_TOOLS"):
        raise AssertionError(why)
    print("skipped: " + why)
    return 77

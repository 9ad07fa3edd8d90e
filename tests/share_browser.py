#!/usr/bin/python3
"""The shared page in headless Chromium, driven by chromium-driver.

Run by tst_sharebrowser, which holds the viewer: each request to it is one line on standard
output ("send HEX", "stop", "start", "transcript", "readers") and its answer one line on
standard input. Arguments: the page's address, and a folder for screenshots (optional).
"""
import json
import os
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

URL = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
WAIT = 15


def ask(line):
    print(line, flush=True)
    return sys.stdin.readline().strip()


def send(data: bytes):
    assert ask("send " + data.hex()) == "ok"


def transcript():
    return json.loads(ask("transcript"))[0]


def browser(user_data):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--disable-background-networking", "--disable-quic",
                "--disable-component-update", "--disable-sync", "--user-data-dir=" + user_data):
        options.add_argument(arg)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def shown(driver):
    return driver.execute_script("return document.getElementById('text').textContent")


def until(driver, what, message):
    WebDriverWait(driver, WAIT).until(lambda d: what(d), message)


def same_as_viewer(driver, message):
    until(driver, lambda d: shown(d) == transcript(), message)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def device_size(driver, width, height, mobile):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})


def main():
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            run(driver)
        finally:
            driver.quit()


def run(driver):
    device_size(driver, 360, 740, True)
    send(b"Good morning.\r\n")
    driver.get(URL)
    same_as_viewer(driver, "the transcript before the page opened")
    check(driver.title == "Transcript", driver.title)

    # Live: deletions, CR LF, a lone CR and LF, characters of Windows-1252.
    send(b"I would like a cup of tea, pleaze\x7f\x7fse.\r\n")
    send(b"Caf\xe9 \x80 5\rnext\nline")
    send(b"\x7f\x7f\x7f\x7fLINE")
    same_as_viewer(driver, "the live text with deletions and line breaks")
    check("\u20ac" in shown(driver) and "Caf\u00e9" in shown(driver), shown(driver))
    if SHOTS:
        driver.save_screenshot(os.path.join(SHOTS, "share-phone.png"))

    # The reader's type size and colours, kept in the browser.
    view = driver.find_element(By.ID, "transcript")
    size = driver.find_element(By.ID, "typeSize")
    driver.execute_script(
        "arguments[0].value = 96; arguments[0].dispatchEvent(new Event('input'))", size)
    check(view.value_of_css_property("font-size") == "96px", view.value_of_css_property("font-size"))
    Select(driver.find_element(By.ID, "colours")).select_by_index(2)
    body = driver.find_element(By.TAG_NAME, "body")
    check(body.value_of_css_property("background-color") == "rgba(0, 0, 0, 1)",
          body.value_of_css_property("background-color"))
    check(body.value_of_css_property("color") == "rgba(255, 255, 0, 1)",
          body.value_of_css_property("color"))
    driver.refresh()
    same_as_viewer(driver, "the text after a reload")
    view = driver.find_element(By.ID, "transcript")
    check(view.value_of_css_property("font-size") == "96px", "size not kept")
    check(Select(driver.find_element(By.ID, "colours")).first_selected_option.text ==
          "Yellow on black", "colours not kept")

    # The newest text in view; scrolling back pauses the following, the button resumes it.
    send(b"".join(b"Line %d of many to fill the screen.\r\n" % i for i in range(40)))
    same_as_viewer(driver, "the long text")
    at_end = "const v = document.getElementById('transcript');" \
             "return v.scrollTop + v.clientHeight >= v.scrollHeight - 4"
    until(driver, lambda d: d.execute_script(at_end), "the newest text in view")
    driver.execute_script("document.getElementById('transcript').scrollTop = 0")
    newest = driver.find_element(By.ID, "newest")
    until(driver, lambda d: newest.is_displayed(), "the newest-text button")
    check(newest.text == "Newest text", newest.text)
    send(b"More while reading back.")
    same_as_viewer(driver, "text while scrolled back")
    check(driver.execute_script("return document.getElementById('transcript').scrollTop") == 0,
          "scrolling back was overridden")
    newest.click()
    until(driver, lambda d: d.execute_script(at_end), "back to the newest text")
    check(not newest.is_displayed(), "the button stays")

    # The viewer stops sharing: the page says so and waits; text goes on meanwhile, with
    # deletions; when sharing starts again the page takes up where it was.
    assert ask("stop") == "ok"
    state = driver.find_element(By.ID, "state")
    until(driver, lambda d: state.is_displayed() and
          state.text == "The viewer stopped sharing. Waiting for it...", "the stopped notice")
    send(b"\x7f\x7f\x7f\x7f\x7f\x7f\x7fwhile away.\r\n")
    assert ask("start") == "ok"
    same_as_viewer(driver, "the text after sharing started again")
    until(driver, lambda d: not state.is_displayed(), "the notice goes")

    # At desktop width: scrolled back a little, the button shows the way to the newest text.
    driver.execute_script(
        "const s = document.getElementById('typeSize');"
        "s.value = 64; s.dispatchEvent(new Event('input'))")
    device_size(driver, 1280, 800, False)
    width = driver.execute_script("return document.documentElement.scrollWidth")
    check(width <= 1280, "wider than the window: %d" % width)
    driver.execute_script("document.getElementById('transcript').scrollTop -= 300")
    until(driver, lambda d: newest.is_displayed(), "the newest-text button at desktop width")
    if SHOTS:
        driver.save_screenshot(os.path.join(SHOTS, "share-desktop.png"))
    newest.click()
    for w, h, mobile in ((1920, 1080, False), (360, 740, True)):
        device_size(driver, w, h, mobile)
        width = driver.execute_script("return document.documentElement.scrollWidth")
        check(width <= w, "wider than %d: %d" % (w, width))
        until(driver, lambda d: d.execute_script(at_end), "the newest text in view at %d" % w)
    print("done", flush=True)
    sys.stdin.readline()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Takes docs/web-playground.png: the page in headless Chromium as it opens,
the pointer on the showcase's raised frame so its magnifier shows the pixels
there.

  tests/web/screenshot.py --site BUILD/page [OUT.png]
"""
import argparse
import math
import os
import shutil
import sys
import tempfile

from PIL import Image
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from page_test import SOURCE, Browser  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--site', required=True)
    parser.add_argument('out', nargs='?', default=os.path.join(SOURCE, 'docs', 'web-playground.png'))
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix='vemora-web-screenshot.')
    browser = Browser(options.site, work, window='1240,2000')
    try:
        browser.load()
        browser.wait('window.vemoraPage.showcaseTiming', 'the showcase to be timed')
        canvas = browser.driver.find_element(By.ID, 'showcase')
        left, top = browser.js('const b = arguments[0].getBoundingClientRect(); return [b.left, b.top];', canvas)
        pointer = ActionBuilder(browser.driver)
        pointer.pointer_action.move_to_location(math.ceil(left + 637), math.ceil(top + 14))
        pointer.perform()
        shot = os.path.join(work, 'page.png')
        browser.driver.save_screenshot(shot)
        with Image.open(shot) as image:
            image.convert('RGB').save(options.out, optimize=True)
    finally:
        browser.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f'screenshot: {options.out}')


if __name__ == '__main__':
    main()

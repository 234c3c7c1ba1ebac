#!/usr/bin/python3
"""The page in a real browser: Debian's Chromium, headless, driven by
chromedriver through Selenium, on the page's own files served from
127.0.0.1. Its pictures are read back from the canvas with getImageData, or
from the PNG the browser downloads, and compared pixel for pixel with
docs/showcase.png and with what vemora-render writes for the same script.

  tests/web/page_test.py --site BUILD/page --renderer build/bin/vemora-render
                         [--showcase docs/showcase.png] [--keep DIR] [-v]

Differing pictures are written to --keep (default: a temporary folder that
is named on failure) as PNG files, the page's beside the renderer's.
"""
import argparse
import base64
import functools
import http.server
import io
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
DIALOG_BACKGROUND = 0xF0F0F0
TIMEOUT = 30

options = None   # the command line
browser = None   # the Browser every test shares


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """Chromium on the page, served by a server of its own on 127.0.0.1."""

    def __init__(self, site, work, window='1280,1000'):
        handler = functools.partial(QuietHandler, directory=site)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f'http://127.0.0.1:{self.server.server_port}/'
        self.downloads = os.path.join(work, 'downloads')
        os.makedirs(self.downloads)
        chrome = webdriver.ChromeOptions()
        chrome.binary_location = '/usr/bin/chromium'
        # Without the networking switches Chromium reaches out for updates,
        # sync and field trials, which a closed network refuses.
        for switch in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                       '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync',
                       '--disable-dev-shm-usage', '--hide-scrollbars', f'--window-size={window}',
                       f'--user-data-dir={os.path.join(work, "profile")}'):
            chrome.add_argument(switch)
        chrome.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
        self.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=chrome)
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': self.downloads})

    def close(self):
        self.driver.quit()
        self.server.shutdown()
        self.server.server_close()

    def load(self):
        """Opens the page afresh and waits until it has painted everything;
        returns the console entries and the requests made meanwhile."""
        self.driver.get_log('browser')
        self.driver.get_log('performance')
        self.driver.get(self.url)
        try:
            self.wait('window.vemoraPage && window.vemoraPage.ready', 'the page to get ready')
        except AssertionError as error:
            said = '; '.join(entry['message'] for entry in self.driver.get_log('browser'))
            raise AssertionError(f'{error}; the console said: {said or "nothing"}') from None
        console = self.driver.get_log('browser')
        requests = []
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            if message['method'] == 'Network.requestWillBeSent':
                requests.append(message['params']['request']['url'])
        return console, requests

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, what, *args):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.js(f'return Boolean({condition});', *args):
                return
            time.sleep(0.05)
        raise AssertionError(f'timed out waiting for {what}')

    def state(self):
        return self.js('return window.vemoraPage;')

    def settle(self, change='', *args):
        """Makes a change (a script run in the page, or none for keys already
        typed) and waits until the page has checked every change."""
        if change:
            self.js(change, *args)
        self.wait('!window.vemoraPage.pending', 'the page to check the change')

    def enter(self, script, width=256, height=256, background='0xF0F0F0', update='', trace=False):
        """Sets the playground's settings and script at once, as a paste does."""
        self.settle('''
            const [script, width, height, background, update, trace] = arguments;
            const set = (id, value) => { document.getElementById(id).value = value; };
            set('width', width); set('height', height); set('background', background);
            set('update', update);
            document.getElementById('trace-toggle').checked = trace;
            const editor = document.getElementById('script');
            editor.value = script;
            editor.dispatchEvent(new Event('input', { bubbles: true }));''',
                    script, str(width), str(height), background, update, trace)

    def canvas(self, element_id):
        """A canvas's pixels as getImageData gives them: an RGBA image."""
        found = self.js('''
            const canvas = document.getElementById(arguments[0]);
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000)
              text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            return [canvas.width, canvas.height, btoa(text)];''', element_id)
        width, height, data = found
        return Image.frombytes('RGBA', (width, height), base64.b64decode(data))


def render(script, size, background=DIALOG_BACKGROUND, update=None, trace=False):
    """What vemora-render writes for a script: its PNG as RGB, its trace."""
    work = tempfile.mkdtemp(dir=options.work)
    png, trace_path = os.path.join(work, 'out.png'), os.path.join(work, 'trace.txt')
    command = [options.renderer, 'script', '-', '--size', f'{size[0]}x{size[1]}',
               '--background', f'0x{background:06X}', '-o', png]
    if update:
        command += ['--update-rect', update]
    if trace:
        command += ['--trace', trace_path]
    done = subprocess.run(command, input=script.encode(), capture_output=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f'vemora-render failed: {done.stderr.decode().strip()}')
    with Image.open(png) as image:
        picture = image.convert('RGB')
    traced = open(trace_path, encoding='ascii').read() if trace else None
    return picture, traced


def renderer_message(script):
    """vemora-render's message for a bad script, and its exit status."""
    done = subprocess.run([options.renderer, 'script', '-', '-o', os.path.join(options.work, 'bad.png')],
                          input=script.encode(), capture_output=True, check=False)
    return done.stderr.decode().strip(), done.returncode


class PictureAssertions(unittest.TestCase):
    def assertSamePicture(self, page, expected, what):
        """page: RGBA from the browser, opaque; expected: RGB."""
        self.assertEqual(page.size, expected.size, f'{what}: size')
        alpha = page.getchannel('A')
        self.assertEqual(alpha.getextrema(), (255, 255), f'{what}: the page\'s picture is not opaque')
        page_rgb, expected_rgb = page.convert('RGB'), expected
        if page_rgb.tobytes() == expected_rgb.tobytes():
            return
        name = ''.join(c if c.isalnum() else '-' for c in what)[:60]
        os.makedirs(options.keep, exist_ok=True)
        page_rgb.save(os.path.join(options.keep, f'{name}.page.png'))
        expected_rgb.save(os.path.join(options.keep, f'{name}.expected.png'))
        width = page.size[0]
        a, b = page_rgb.tobytes(), expected_rgb.tobytes()
        differing = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
        first = differing[0]
        x, y = first % width, first // width
        self.fail(f'{what}: {len(differing)} pixels differ; the first is ({x}, {y}): '
                  f'page {tuple(a[first * 3:first * 3 + 3])}, expected {tuple(b[first * 3:first * 3 + 3])} '
                  f'(both pictures are in {options.keep})')


class LoadingTest(PictureAssertions):
    """The page as it opens."""

    @classmethod
    def setUpClass(cls):
        cls.console, cls.requests = browser.load()

    def test_no_console_error(self):
        errors = [entry['message'] for entry in self.console if entry['level'] == 'SEVERE']
        self.assertEqual(errors, [])

    def test_requests_only_its_own_files(self):
        own = {'', 'index.html', 'style.css', 'app.js', 'vemora.js', 'gallery.js', 'vemora.wasm',
               'favicon.ico'}
        self.assertIn(browser.url + 'vemora.wasm', self.requests)
        self.assertIn(browser.url + 'favicon.ico', self.requests)
        for url in self.requests:
            self.assertTrue(url.startswith(browser.url) and url[len(browser.url):] in own,
                            f'the page asked for {url}')
        for name in own - {''}:
            self.assertTrue(os.path.isfile(os.path.join(options.site, name)), name)

    def test_showcase_equals_docs_showcase_png(self):
        with Image.open(options.showcase) as image:
            expected = image.convert('RGB')
        self.assertSamePicture(browser.canvas('showcase'), expected, 'the showcase')

    def test_showcase_paint_is_timed(self):
        browser.wait('window.vemoraPage.showcaseTiming', 'the showcase to be timed')
        timing = browser.state()['showcaseTiming']
        self.assertGreater(timing['runs'], 0)
        text = browser.driver.find_element(By.ID, 'showcase-time').text
        self.assertIn(f"{timing['median']:.2f} ms", text)
        print(f"\nthe page paints the showcase in {timing['median']:.2f} ms "
              f"(median of {timing['runs']}; the first {timing['first']:.2f} ms)", flush=True)

    def test_magnifier_shows_the_pixel_under_the_pointer(self):
        with Image.open(options.showcase) as image:
            expected = image.convert('RGB')
        canvas = browser.driver.find_element(By.ID, 'showcase')
        browser.js('arguments[0].scrollIntoView();', canvas)
        left, top, width, height = browser.js(
            'const b = arguments[0].getBoundingClientRect(); return [b.left, b.top, b.width, b.height];', canvas)
        self.assertEqual((width, height), (831, 536), 'the showcase is not shown at its size')
        readout = browser.driver.find_element(By.CSS_SELECTOR, '.magnifier[data-for="showcase"] .readout')
        for x, y in ((5, 5), (150, 150), (419, 300), (640, 20), (830, 535)):
            # The pointer lands on whole CSS pixels; the canvas may not start on one.
            pointer = ActionBuilder(browser.driver)
            pointer.pointer_action.move_to_location(math.ceil(left + x), math.ceil(top + y))
            pointer.perform()
            r, g, b = expected.getpixel((x, y))
            colour = f'0x{(b << 16) | (g << 8) | r:06X}'
            self.assertEqual((readout.get_attribute('data-x'), readout.get_attribute('data-y')),
                             (str(x), str(y)))
            self.assertEqual(readout.text.split(), [f'({x},', f'{y})', colour])


# Scripts whose pictures the page must paint as the renderer does: size,
# background, update rectangle, script.
EVERY_ROUTINE = '''FillSolidRect 4 4 60 40 0x6464FF
DrawLine 0 255 255 0 0xFF6464
DrawLine 10 10 250 13 0x00FF00
FillGradient 70 4 130 60 0x6464FF 0xFF6464 1
FillGradient 134 4 190 60 0x6464FF 0xFF6464 2
FillGradient 194 4 252 60 0x6464FF 0xFF6464 3
FillGradient 4 64 60 120 0x6464FF 0xFF6464 4
FillFourCornerGradient 64 64 130 120 0x6464FF 0xFF6464 0xFF6464 0x6464FF
FillInterlacedGradient 134 64 190 120 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 1
FillInterlacedGradient 194 64 252 120 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 2
DrawFlatRing 4 124 60 180 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8
DrawRaisedFrame 64 124 130 180 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 9
DrawSunkenFrame 134 124 190 180 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 9
DrawFrame 194 124 252 180 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 9 3
DesaturatePixels 0 0 128 128 60
LightenPixels 100 100 200 256 35
DimRedGreenPixels 150 0 256 90 80
'''
EXTREMES = '''FillGradient -2147483648 -2147483648 2147483647 2147483647 0xFFFFFFFF 0x0 4
DrawFrame -2147483648 -2147483648 2147483647 2147483647 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF 2147483647 1
DrawLine 65 -19 84 -2147483648 0x3EE9A2
DrawLine -2147483648 -2147483648 2147483647 2147483647 0x80808080
FillSolidRect 19 2147483647 79 4 0xA6DE84
DrawSunkenFrame 31 71 2147483647 69 0xF90F23 0x91E6D7 0xE43E45 0x181A51 65536
DesaturatePixels -2147483648 -2147483648 2147483647 2147483647 -2147483648
LightenPixels -2147483648 20 2147483647 40 2147483647
DimRedGreenPixels -1 39 41 41 2147483647
'''
INVERTED = '''FillGradient 200 200 50 50 0x6464FF 0xFF6464 1
FillFourCornerGradient 250 10 10 250 0x6464FF 0xFF6464 0xFF6464 0x6464FF
FillSolidRect 100 100 -50 -60 0x00FF00
DrawFrame 190 10 10 190 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 5 1
DrawRaisedFrame 10 10 120 120 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 -7
DrawLine 250 250 5 5 0x0000FF
DesaturatePixels 200 200 0 0 50
LightenPixels 54 -5 -2147483647 31 -200
DimRedGreenPixels 128 128 64 64 40
'''
SCRIPTS = [
    ('every routine', (256, 256), DIALOG_BACKGROUND, '', EVERY_ROUTINE),
    ('extreme arguments', (97, 61), 0x123456, '', EXTREMES),
    ('inverted rectangles and negative widths', (256, 256), DIALOG_BACKGROUND, '', INVERTED),
    ('an update rectangle', (256, 256), DIALOG_BACKGROUND, '40,30,200,170', EVERY_ROUTINE),
    ('an update rectangle at the ends of the range', (300, 17), 0xFF00FFFF,
     '-2147483648,5,2147483647,2147483647', EVERY_ROUTINE),
    ('a one-pixel canvas', (1, 1), 0, '', 'FillGradient 0 0 1 1 0xFF 0xFF0000 3\nLightenPixels 0 0 1 1 50\n'),
]


class PlaygroundTest(PictureAssertions):
    """The editor and its live picture."""

    @classmethod
    def setUpClass(cls):
        browser.load()

    def test_scripts_paint_what_the_renderer_writes(self):
        for what, size, background, update, script in SCRIPTS:
            with self.subTest(what):
                browser.enter(script, size[0], size[1], f'0x{background:06X}', update)
                state = browser.state()
                self.assertIsNone(state['error'])
                self.assertEqual(state['painted']['script'], script)
                expected, _ = render(script, size, background, update or None)
                self.assertSamePicture(browser.canvas('picture'), expected, what)

    def test_trace_lists_the_renderers_operations(self):
        script = EVERY_ROUTINE.splitlines()[3] + '\n' + 'DrawRaisedFrame 10 10 90 70 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 3\n'
        browser.enter(script, 128, 96, update='20,0,128,50', trace=True)
        _, expected = render(script, (128, 96), update='20,0,128,50', trace=True)
        shown = browser.driver.find_element(By.ID, 'trace').get_attribute('textContent')
        self.assertTrue(browser.driver.find_element(By.ID, 'trace-panel').is_displayed())
        self.assertEqual(shown, expected)
        count = len(expected.splitlines())
        self.assertGreater(count, 10)
        self.assertEqual(browser.driver.find_element(By.ID, 'trace-count').text, f'({count} operations)')
        browser.settle('document.getElementById("trace-toggle").click();')
        self.assertFalse(browser.driver.find_element(By.ID, 'trace-panel').is_displayed())

    def test_bad_line_shows_the_renderers_message_and_keeps_the_picture(self):
        good = 'FillGradient 0 0 256 256 0x6464FF 0xFF6464 3\nDesaturatePixels 64 64 192 192 50\n'
        browser.enter(good)
        before = browser.canvas('picture')
        editor = browser.driver.find_element(By.ID, 'script')
        message = browser.driver.find_element(By.CSS_SELECTOR, '.line-message')
        # Typed as a person types: every key is a change the page checks, and
        # it paints any change that makes a good script. So no part of a bad
        # line typed so far may make one: a bad value typed last would pass
        # through good ones digit by digit, painted whenever keys come a frame
        # apart, as they do on a busy machine.
        cases = [
            ('a routine that does not exist', 'FillCircle 1 2 3'),
            ('an argument that is not an integer', 'FillGradient 0 0 10 10 0xFF 0xFF00 zz'),
            ('an argument out of its range', 'LightenPixels 0 0 2147483648 10 50'),
            ('too few arguments', 'DrawLine 0 0 10'),
        ]
        for what, line in cases:
            with self.subTest(what):
                editor.click()
                editor.send_keys(Keys.CONTROL, Keys.END)
                editor.send_keys('# a comment\n' + line)
                browser.settle()
                script = editor.get_attribute('value')
                expected, status = renderer_message(script)
                self.assertEqual(status, 2)
                self.assertTrue(expected.startswith('vemora-render: <stdin>:4: '), expected)
                self.assertTrue(message.is_displayed())
                self.assertEqual(message.text, expected.replace('vemora-render: <stdin>', 'script', 1))
                # At line 4: on it, after its text, or just under it when the
                # message is too long for the room beside the text.
                top, line_top, line_height = browser.js('''
                    const area = arguments[0], note = arguments[1];
                    const line = parseFloat(getComputedStyle(area).lineHeight);
                    return [note.getBoundingClientRect().top - area.getBoundingClientRect().top
                            + area.scrollTop, parseFloat(getComputedStyle(area).paddingTop) + 3 * line,
                            line];''', editor, message)
                under = 'under' in message.get_attribute('class')
                self.assertAlmostEqual(top, line_top + (line_height if under else 0), delta=1)
                self.assertEqual(browser.driver.find_element(By.CSS_SELECTOR, '.gutter .bad').text, '4')
                # What was painted last is the script as it was before the bad
                # line's first key: the same picture, as a comment draws nothing.
                self.assertNotEqual(browser.state()['painted']['script'], script)
                self.assertSamePicture(browser.canvas('picture'), before.convert('RGB'), f'after {what}')
                # Mended, the script paints again and the message goes.
                browser.settle('''
                    const editor = document.getElementById('script');
                    editor.value = arguments[0];
                    editor.dispatchEvent(new Event('input', { bubbles: true }));''', good)
                self.assertFalse(message.is_displayed())
                self.assertEqual(browser.state()['painted']['script'], good)

    def test_bad_setting_keeps_the_picture(self):
        browser.enter('FillGradient 0 0 256 256 0x6464FF 0xFF6464 2\n')
        before = browser.canvas('picture')
        for setting, value in (('width', '0'), ('height', '4097'), ('background', '0x1FFFFFFFF'),
                               ('background', 'red'), ('update', '1,2,3')):
            with self.subTest(f'{setting} {value}'):
                browser.settle('''
                    const input = document.getElementById(arguments[0]);
                    input.value = arguments[1];
                    input.dispatchEvent(new Event('input', { bubbles: true }));''', setting, value)
                self.assertIn(setting, browser.state()['error']['setting'])
                self.assertIn('bad', browser.driver.find_element(By.ID, 'status').get_attribute('class'))
                self.assertSamePicture(browser.canvas('picture'), before.convert('RGB'), f'{setting} {value}')
                browser.enter('FillGradient 0 0 256 256 0x6464FF 0xFF6464 2\n')

    def test_downloaded_png_equals_the_renderers(self):
        script, update = EVERY_ROUTINE, '10,20,250,200'
        browser.enter(script, 256, 200, '0xFFC8C8', update)
        for name in os.listdir(browser.downloads):
            os.remove(os.path.join(browser.downloads, name))
        browser.driver.find_element(By.ID, 'download').click()
        path = os.path.join(browser.downloads, 'vemora.png')
        deadline = time.monotonic() + TIMEOUT
        while not (os.path.exists(path) and not any(n.endswith('.crdownload') for n in os.listdir(browser.downloads))):
            self.assertLess(time.monotonic(), deadline, 'no download')
            time.sleep(0.05)
        with open(path, 'rb') as file:
            data = file.read()
        self.assertEqual(data[:8], b'\x89PNG\r\n\x1a\n')
        with Image.open(io.BytesIO(data)) as image:
            downloaded = image.convert('RGBA')
        expected, _ = render(script, (256, 200), 0xFFC8C8, update)
        self.assertSamePicture(downloaded, expected, 'the downloaded PNG')


class GalleryTest(PictureAssertions):
    """The gallery and its entries, loaded into the editor."""

    @classmethod
    def setUpClass(cls):
        browser.load()
        cls.entries = browser.driver.find_elements(By.CSS_SELECTOR, '#gallery button')

    def test_every_routine_direction_style_and_filter_is_shown(self):
        routines = browser.driver.find_element(By.ID, 'routines').get_attribute('textContent').split('\n')
        names = {line.split()[0] for line in routines if line.strip()}
        shown = [entry.find_element(By.TAG_NAME, 'code').get_attribute('textContent').split('\n')[-1].split()
                 for entry in self.entries]
        self.assertEqual({words[0] for words in shown}, names)
        self.assertEqual({words[-1] for words in shown if words[0] == 'FillGradient'}, {'1', '2', '3', '4'})
        self.assertEqual({words[-1] for words in shown if words[0] == 'FillInterlacedGradient'}, {'1', '2'})
        self.assertEqual({words[-1] for words in shown if words[0] == 'DrawFrame'}, {'1', '2', '3'})

    def test_an_entry_loads_into_the_editor_and_draws(self):
        for entry in self.entries:
            title = entry.get_attribute('data-title')
            with self.subTest(title):
                script = entry.find_element(By.TAG_NAME, 'code').get_attribute('textContent')
                before = browser.state()['checks']
                browser.js('arguments[0].scrollIntoView({block: "center"});', entry)
                entry.click()
                browser.wait('window.vemoraPage.checks > arguments[0]', 'the entry to load', before)
                self.assertEqual(browser.driver.find_element(By.ID, 'script').get_attribute('value'),
                                 script + '\n')
                state = browser.state()
                self.assertIsNone(state['error'])
                self.assertEqual(state['painted']['script'], script + '\n')
                expected, _ = render(script + '\n', (192, 120))
                self.assertSamePicture(browser.canvas('picture'), expected, f'gallery {title}')
                # The entry's own picture is the same.
                thumbnail = entry.find_element(By.TAG_NAME, 'canvas')
                browser.js('arguments[0].id = "thumbnail";', thumbnail)
                self.assertSamePicture(browser.canvas('thumbnail'), expected, f'gallery {title}, thumbnail')
                browser.js('arguments[0].removeAttribute("id");', thumbnail)


class OfflineTest(PictureAssertions):
    """Once loaded, the page needs no network at all."""

    def test_paints_with_the_network_off(self):
        browser.load()
        browser.driver.execute_cdp_cmd('Network.enable', {})
        browser.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        try:
            script = 'FillFourCornerGradient 0 0 64 48 0x6464FF 0xFF6464 0xFF6464 0x6464FF\n'
            browser.enter(script, 64, 48)
            expected, _ = render(script, (64, 48))
            self.assertSamePicture(browser.canvas('picture'), expected, 'offline')
        finally:
            browser.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})


def main():
    global options, browser
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--site', required=True, help="the page's files (BUILD/page)")
    parser.add_argument('--renderer', required=True, help='a native vemora-render')
    parser.add_argument('--showcase', default=os.path.join(SOURCE, 'docs', 'showcase.png'))
    parser.add_argument('--keep', help='where differing pictures go')
    parser.add_argument('-v', '--verbose', action='store_true')
    parser.add_argument('tests', nargs='*', help='test names, as unittest takes them')
    options = parser.parse_args()
    options.work = tempfile.mkdtemp(prefix='vemora-web-test.')
    options.keep = options.keep or os.path.join(options.work, 'differing')
    for path in (os.path.join(options.site, 'index.html'), options.renderer, options.showcase):
        if not os.path.exists(path):
            parser.error(f'{path} does not exist')

    browser = Browser(options.site, options.work)
    try:
        program = unittest.main(argv=[sys.argv[0]] + options.tests, exit=False,
                                testRunner=unittest.TextTestRunner(verbosity=2 if options.verbose else 1))
    finally:
        browser.close()
    result = program.result
    # A test with failing subtests is one failure; a class that could not be
    # set up is one too.
    failed = len({str(getattr(test, 'test_case', test)) for test, _ in result.failures + result.errors})
    print(f'{max(result.testsRun - failed, 0)} passed, {failed} failed')
    if result.wasSuccessful():
        shutil.rmtree(options.work, ignore_errors=True)
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""The include check catches what it is for: a module cycle made in a source file, and files of
platform/ including the game or the PC program; each message names the include that does it."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_includes.py")
FIXTURES = os.path.join(HERE, "..", "fixtures", "include_graph")


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class IncludeCheck(unittest.TestCase):
    def test_a_cycle_through_a_source_file_fails_naming_the_chain(self):
        status, out = run(os.path.join(FIXTURES, "cycle"))
        self.assertEqual(status, 1, out)
        self.assertIn("module cycle engine/high -> engine/low -> engine/high", out)
        self.assertIn('platform/engine/low/Low.cc:4 #include "engine/high/High.h"', out)
        self.assertIn('platform/engine/high/High.h:2 #include "engine/low/Low.h"', out)

    def test_platform_including_the_game_or_the_desktop_fails(self):
        status, out = run(os.path.join(FIXTURES, "upward"))
        self.assertEqual(status, 1, out)
        self.assertIn('platform/host/Bridge.cc:1: includes "screens/Menu.h" '
                      "(Classes/screens/Menu.h)", out)
        self.assertIn('platform/host/Bridge.cc:2: includes "desktop/Window.h"', out)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Regenerates every embedded resource of the editor from scratch.

    resources/generate.py            rewrite pictures/, animations/, fonts/
    resources/generate.py --check    regenerate into a temporary folder and
                                     report any file that differs

Needs Debian's python3-pil, fonts-open-sans and fonts-cantarell
(scripts/install-deps installs them). Output is byte-for-byte reproducible.
"""

import argparse
import filecmp
import os
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artwork import animations, faces, fonts, pictures  # noqa: E402
from artwork.canvas import save_png  # noqa: E402

FOLDERS = ("pictures", "animations", "fonts")


def generate(out_dir):
    fonts.write(out_dir)
    animations.write(out_dir)
    folder = os.path.join(out_dir, "pictures")
    os.makedirs(folder, exist_ok=True)
    for variant in "BW":
        save_png(faces.draw_face(variant), os.path.join(folder, f"LMFL_BG_{variant}_Small.png"))
    for name, image in pictures.all_pictures():
        save_png(image, os.path.join(folder, name))


def check():
    with tempfile.TemporaryDirectory() as tmp:
        generate(tmp)
        problems = []
        for sub in FOLDERS:
            fresh, kept = os.path.join(tmp, sub), os.path.join(HERE, sub)
            fresh_names = set(os.listdir(fresh))
            kept_names = set(os.listdir(kept)) if os.path.isdir(kept) else set()
            problems += [f"{sub}/{n} is not generated any more" for n in sorted(kept_names - fresh_names)]
            problems += [f"{sub}/{n} is missing" for n in sorted(fresh_names - kept_names)]
            for n in sorted(fresh_names & kept_names):
                if not filecmp.cmp(os.path.join(fresh, n), os.path.join(kept, n), shallow=False):
                    problems.append(f"{sub}/{n} differs from what the generator makes")
    for p in problems:
        print(p)
    print("generated resources up to date" if not problems else f"{len(problems)} resource file(s) out of date")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    if args.check:
        return check()
    generate(HERE)
    return 0


if __name__ == "__main__":
    sys.exit(main())

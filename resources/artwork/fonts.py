"""The embedded fonts: freely licensed fonts from Debian packages, copied
under the file names the editor's code refers to, each with its licence."""

import os
import shutil

# (file name in the catalogue, Debian font file, Debian package, licence file written beside it)
FONTS = [
    ("PenumbraSansStdRegular.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", "fonts-open-sans", "OpenSans-LICENSE.txt"),
    ("Futura_Medium.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf", "fonts-open-sans", "OpenSans-LICENSE.txt"),
    ("GalanoGrotesqueRegular.otf",
     "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", "fonts-cantarell", "Cantarell-LICENSE.txt"),
]

LICENCES = {
    "OpenSans-LICENSE.txt": ["/usr/share/doc/fonts-open-sans/copyright", "/usr/share/common-licenses/Apache-2.0"],
    "Cantarell-LICENSE.txt": ["/usr/share/doc/fonts-cantarell/copyright"],
}


def font_path(out_dir, name):
    return os.path.join(out_dir, "fonts", name)


def write(out_dir):
    folder = os.path.join(out_dir, "fonts")
    os.makedirs(folder, exist_ok=True)
    for name, source, package, _ in FONTS:
        if not os.path.exists(source):
            raise SystemExit(f"{source} is missing: install the Debian package {package}")
        shutil.copyfile(source, os.path.join(folder, name))
    for name, sources in LICENCES.items():
        parts = []
        for source in sources:
            with open(source, encoding="utf-8") as f:
                parts.append(f.read().rstrip("\n") + "\n")
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write("\n".join(parts))

# Faces for lettering drawn into the pictures (rasterised there; not embedded).
LETTERING = {
    "regular": "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf",
    "semibold": "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf",
    "light": "/usr/share/fonts/truetype/open-sans/OpenSans-Light.ttf",
}

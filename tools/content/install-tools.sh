#!/bin/sh
# Installs the Debian packages the content pipeline runs (needs root).
set -eu
PACKAGES="librsvg2-bin espeak-ng sox libsox-fmt-all fluidsynth fluid-soundfont-gm optipng vorbis-tools imagemagick fonts-dejavu-core python3"
# A Node.js that brings its own npm (not Debian's) conflicts with Debian's npm package: keep it.
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES nodejs npm"
if [ "$(id -u)" != "0" ]; then
    echo "The content tools are missing. Install them with:" >&2
    echo "  sudo apt-get install -y $PACKAGES" >&2
    exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $PACKAGES

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' npm packages (puppeteer-core and the axe-core bindings, pinned in
# tests/web/package-lock.json) into tests/web/node_modules with `npm ci`, when they are missing
# or the lockfile has changed since. The browsers themselves come from Debian (scripts/setup-web.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
tests=$here/tests/web
stamp=$tests/node_modules/.konchoida-lock

if [ -e "$stamp" ] && cmp -s "$stamp" "$tests/package-lock.json"; then
    exit 0
fi
echo "setup-web-tests: npm ci in tests/web"
# No browser download: the tests drive Debian's Chromium, Firefox ESR and WebKitWebDriver.
(cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
cp "$tests/package-lock.json" "$stamp"

#!/usr/bin/env bash
# Runs tools/make_letter_tables.py on the Debian documentation packages that
# scripts/install-deps.sh installs (debian-reference-*, developers-reference*,
# maint-guide-es), and the word lists of /usr/share/dict for the models with
# word boundaries. Arguments go to it: --out analysis/models/letter_tables.cpp for the
# committed pair tables, --quads-out FILE for the order-4 models (build time),
# --held-out DIR for the prose kept aside for tuning.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=/usr/share/debian-reference
dev=/usr/share/developers-reference
dict=/usr/share/dict
python3 tools/make_letter_tables.py \
  --language fr $ref/debian-reference.fr.txt.gz $dev/fr/_sources/*.rst.txt \
  --language en $ref/debian-reference.en.txt.gz $dev/_sources/*.rst.txt \
  --language de $ref/debian-reference.de.txt.gz $dev/de/_sources/*.rst.txt \
  --language es $ref/debian-reference.es.txt.gz /usr/share/doc/maint-guide-es/maint-guide.es.txt.gz \
  --language it $ref/debian-reference.it.txt.gz $dev/it/_sources/*.rst.txt \
  --words fr $dict/french --words en $dict/american-english --words de $dict/ngerman \
  --words es $dict/spanish --words it $dict/italian --manual-weight 6 \
  "$@"

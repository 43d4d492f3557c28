# Quibex: the two commands a new user needs are `make run` and `make test`.
.PHONY: all deps native win64 win32 dist test test-native test-wine test-release run bench accuracy soak fuzz \
  test-matrix clean cli-release install uninstall test-install

JOBS ?= $(shell nproc)
ROOT := $(abspath .)
BUILD := $(ROOT)/build
PICTURE_TOOL := $(BUILD)/native/tools/quibex-picture
FUZZ_MINUTES ?= 30
# Where make install puts quibex-cli: DESTDIR$(PREFIX)/bin, /share/quibex, /share/man/man1.
PREFIX ?= /usr/local
DESTDIR ?=
NATIVE_CONFIGURE := cmake -S . -B $(BUILD)/native -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DQUIBEX_SANITIZE=ON -DQUIBEX_FUZZ=ON > /dev/null

all: native win64 win32

deps:
	@bash scripts/install-deps.sh

native: deps
	@$(NATIVE_CONFIGURE)
	@cmake --build $(BUILD)/native -j $(JOBS)

win64: native
	@cmake -S . -B $(BUILD)/win64 -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/x86_64-w64-mingw32.cmake -DQUIBEX_PICTURE_TOOL=$(PICTURE_TOOL) > /dev/null
	@cmake --build $(BUILD)/win64 -j $(JOBS)

win32: native
	@cmake -S . -B $(BUILD)/win32 -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/i686-w64-mingw32.cmake -DQUIBEX_PICTURE_TOOL=$(PICTURE_TOOL) > /dev/null
	@cmake --build $(BUILD)/win32 -j $(JOBS)

# The release zip, build/dist/Quibex-<version>-win32.zip, reproducible to the byte.
dist: native
	@JOBS=$(JOBS) bash scripts/make-dist.sh $(BUILD) $(PICTURE_TOOL)

test-native: native
	@bash scripts/analysis-includes.sh
	@cd $(BUILD)/native && ctest --output-on-failure

test-wine: win64 win32 dist
	@bash scripts/with-wine.sh bash scripts/test-windows.sh $(BUILD)
	@bash scripts/test-small-screens.sh $(BUILD)

# A second build of the release in another folder, the executables' hardening, and the zip's size and sums.
test-release: dist win64
	@JOBS=$(JOBS) bash scripts/check-reproducible.sh
	@python3 tests/release/pe_check_test.py $(BUILD)/win32/ui/Quibex.exe $(BUILD)/win32/cli/quibex-cli.exe \
	  $(BUILD)/win64/ui/Quibex.exe $(BUILD)/win64/cli/quibex-cli.exe
	@python3 tests/release/manifest_check_test.py resources/quibex.manifest
	@python3 tests/release/zip_check_test.py $(BUILD)/dist/Quibex-$$(sed -n 's/^#define QUIBEX_VERSION_TEXT "\(.*\)"$$/\1/p' \
	  resources/version.h)-win32.zip

test: all
	@$(MAKE) --no-print-directory test-native test-install test-wine test-release

# The Linux quibex-cli as a tool: a Release build of its own, installed with its
# word lists, their licences and its manual page; uninstall removes exactly that.
cli-release: deps
	@test -f $(BUILD)/release/CMakeCache.txt || cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD)/release -j $(JOBS) --target quibex-cli

install: cli-release
	@python3 scripts/install_cli.py install $(BUILD)/release "$(DESTDIR)" "$(PREFIX)"

uninstall:
	@python3 scripts/install_cli.py uninstall "$(DESTDIR)" "$(PREFIX)"

# make install and make uninstall into a temporary DESTDIR, and what they leave there.
test-install: cli-release
	@python3 tests/cli_install_test.py $(ROOT)

run: win64 win32
	@bash scripts/run-quibex.sh $(BUILD)

CRACK_TEXTS := $(addprefix tests/crack_texts/,debian-faq-fr.txt debian-faq-en.txt debian-faq-de.txt \
  aptitude-doc-es.txt debian-faq-it.txt)
LANGUAGE_FILES = $(foreach l,fr en de es it,tests/crack_texts/$(1)-$(l).txt)
# The everyday parts measured: tuning (tuned on), report (never tuned on); margin is the third.
EVERYDAY_PARTS ?= tuning report
CRACK_SENTENCES := $(call LANGUAGE_FILES,gnome-help) $(foreach p,$(EVERYDAY_PARTS),$(call LANGUAGE_FILES,everyday-$(p)))

# The key recovery's tiers on 500 cases each, then the rows of whole sentences of each set (several minutes).
accuracy: deps
	@cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DQUIBEX_BENCH=ON > /dev/null
	@cmake --build $(BUILD)/bench -j $(JOBS) --target crack_accuracy
	@$(BUILD)/bench/bench/crack_accuracy 500 $(BUILD)/bench/words $(CRACK_TEXTS) $(CRACK_SENTENCES)

bench: deps
	@cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DQUIBEX_BENCH=ON > /dev/null
	@cmake --build $(BUILD)/bench -j $(JOBS) --target bench_cipher bench_cli bench_crack
	@$(BUILD)/bench/bench/bench_cipher
	@$(BUILD)/bench/bench/bench_cli
	@$(BUILD)/bench/bench/bench_crack $(CRACK_TEXTS)
	@$(MAKE) --no-print-directory win64
	@bash scripts/with-wine.sh scripts/wine-exec $(BUILD)/win64/tests/window_bench.exe

soak: win64
	@bash scripts/with-wine.sh scripts/wine-exec $(BUILD)/win64/tests/soak.exe

# Every fuzz target for FUZZ_MINUTES on each of its paths, JOBS runs at a time,
# going on from the corpus in build/fuzz/; ends with a table, exit 1 on a finding.
fuzz: deps
	@$(NATIVE_CONFIGURE)
	@python3 scripts/fuzz.py $(BUILD)/native $(FUZZ_MINUTES) $(JOBS)

# The window and clipboard tests under each Windows version at each DPI, one
# prefix per version; MATRIX=win7-120,win10-192 runs only the cases named.
test-matrix: win64 win32
	@python3 scripts/test_matrix.py $(BUILD)

clean:
	rm -rf $(BUILD)

# Entry points for players, developers and CI. Each target installs what is missing first.
BUILD  ?= build
JOBS   ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

PREFIX ?= /usr/local

.PHONY: all deps configure build run test test-web web bench assets contact-sheet check-content screens \
        format check-code clean install package fuzz test-kill test-asan test-fresh

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/quendo-hangman

test: build web
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	tests/web/run-tests out/web $(BUILD)/src/quendo-hangman
	scripts/check-code $(BUILD) $(JOBS)

# make test on a new minbase Debian 12 chroot built from this machine's package sources
# (root; the committed checkout; about 20 minutes). Not part of make test.
test-fresh:
	scripts/test-fresh JOBS=$(JOBS)

# DESTDIR (staging root) is honoured as usual: make install PREFIX=/usr DESTDIR=/tmp/stage
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A .deb in $(BUILD)/package/, its dependencies read by dpkg-shlibdeps.
package: build
	cmake --build $(BUILD) --target package

# The browser build in out/web/ (the libraries it needs are built once into a cache).
web:
	@WITH_WEB=1 scripts/install-deps
	scripts/build-web

test-web: web
	tests/web/run-tests out/web

# The window figures need a display: without one the benchmarks run under Xvfb.
bench: build
	@run=""; if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  run="xvfb-run -a -s '-screen 0 1920x1080x24'"; fi; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  SDL_AUDIODRIVER=dummy eval $$run "$$b" || exit 1; \
	done

# libFuzzer with ASan and UBSan in its own build folder: every target runs FUZZ_SECONDS
# (and at most FUZZ_RUNS executions when set) over its seed corpus in tests/fuzz/corpus.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?= 0
SANITIZE     := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
fuzz: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) \
	  -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDO_FUZZ=ON -DQUENDO_BUILD_TESTS=OFF \
	  -DQUENDO_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$(SANITIZE) -fsanitize=fuzzer-no-link" \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE) -fsanitize=fuzzer-no-link"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_save fuzz_content fuzz_banner \
	  fuzz_notification fuzz_markup fuzz_script fuzz_my_words fuzz_summary
	scripts/run-fuzz $(abspath $(FUZZ_BUILD)) $(FUZZ_SECONDS) $(FUZZ_RUNS)

# SIGKILL at random instants during saves (KILLS times): the save is always a whole record
# and no temporary file survives the next start. Not part of make test: it takes minutes.
KILLS ?= 500
test-kill: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy python3 tests/kill/kill_test.py \
	  --binary $(BUILD)/src/quendo-hangman --kills $(KILLS)

# The whole test suite in a sanitizer build (ASan + UBSan, own folder), then a soak: an
# autoplay script over every screen for SOAK_FRAMES frames, with no leak and flat memory.
# Left out: the install tests (instrumentation writes build paths into the binary) and the
# desktop window tests (Xvfb and ALSA libraries that SDL loads and unloads leak where LSan
# cannot name them).
ASAN_BUILD  ?= build-asan
SOAK_FRAMES ?= 100000
test-asan: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake -S . -B $(ASAN_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDO_BUILD_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$(SANITIZE)" -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QH_SANITIZED=1 \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 1800 \
	  -E '^install_|^e2e_game_test_desktop$$'
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  python3 tests/soak/soak.py --binary $(ASAN_BUILD)/src/quendo-hangman --frames $(SOAK_FRAMES)

check-content: build
	tools/check-content

# Every screen in every state and language (and the busy ones in the high-contrast look):
# out/screens/LANG/NAME.png and LANG.png sheets.
screens: build
	BUILD=$(BUILD) tools/screens --high-contrast

# Rebuilds data/graphic and data/audio from the sources in art/.
assets:
	@WITH_ASSET_TOOLS=1 scripts/install-deps
	art/render-graphics
	art/render-audio

contact-sheet:
	@WITH_ASSET_TOOLS=1 scripts/install-deps
	art/contact-sheet

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Formatting and clang-tidy's bug-finding checks over the compile database (part of make test).
check-code: configure
	scripts/check-code $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) build-web out/web

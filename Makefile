# Everyday targets. Each one first installs what is missing (scripts/setup.sh):
# make run only the build and what the programs use, make test also what the
# tests use.
BUILD   ?= build
EDITION ?= en
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
ARGS    ?=

.PHONY: all setup setup-tests build build-tests run test bench pictures clean

all: build

setup:
	@bash scripts/setup.sh

setup-tests:
	@bash scripts/setup.sh --tests

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Opens the chosen edition in a window: make run EDITION=nl for the Dutch one.
run: build
	./$(BUILD)/anglestep-$(EDITION) $(ARGS)

# The tests are built once GoogleTest is there; make test asks for them.
build-tests: setup-tests
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANGLESTEP_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

test: build-tests
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)

# The README's pictures, rendered headless from key scripts.
pictures: build
	bash scripts/pictures.sh $(BUILD) docs
	bash scripts/lesson-pictures.sh $(BUILD) tests/golden/lessons

# Benchmarks (Google Benchmark) in an optimised build, with the ratios real / limit.
bench: setup-tests
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DANGLESTEP_TESTS=OFF >/dev/null
	@cmake --build build-bench -j$(JOBS) --target anglestep_bench
	./build-bench/bench/anglestep_bench $(BENCH_ARGS)

.PHONY: sanitize fuzz fuzz-smoke
FUZZ_SECONDS ?= 600

# The whole test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-asan).
sanitize: setup-tests
	@bash scripts/sanitize.sh

# The libFuzzer targets (clang, in build-fuzz), side by side, FUZZ_SECONDS
# each: make fuzz FUZZ_SECONDS=3600. fuzz-smoke is the short run CI makes.
fuzz: setup-tests
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz-smoke: setup-tests
	@bash scripts/fuzz.sh 10

.PHONY: web serve-web test-web web-dist
WEB_BUILD ?= build-web
WEB_PORT  ?= 8000

# The web edition: both editions' pages and a landing page, in
# $(WEB_BUILD)/site, a folder any static file server can serve.
web:
	@bash scripts/setup-web.sh
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  $(if $(wildcard $(BUILD)/icons/anglestep-sharp-512.png),-DANGLESTEP_ICONS=$(abspath $(BUILD))/icons) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j$(JOBS)
	@echo "web: the site is in $(WEB_BUILD)/site"

# The site as one archive, $(WEB_BUILD)/anglestep-web-VERSION.tar.gz, with the
# README's pictures in screenshots/ (where the AppStream metainfo points).
web-dist: web
	@cmake --build $(WEB_BUILD) --target web-dist

# Serves the site on http://127.0.0.1:$(WEB_PORT)/ until Ctrl+C.
serve-web: web
	node web/tools/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# Both pages in headless Chromium, compared with headless runs of the
# native build (built first, so that the two setup scripts never run apt at
# once). The web backend's unit tests run with make test.
test-web: build
	@bash scripts/setup-web.sh --tests
	@$(MAKE) --no-print-directory web
	cd web && ANGLESTEP_SITE=$(abspath $(WEB_BUILD))/site ANGLESTEP_NATIVE=$(abspath $(BUILD)) node --test tests/

.PHONY: deb
# A Debian package of what `cmake --install` installs, $(BUILD)/anglestep_VERSION_ARCH.deb
# (apt install ./anglestep_*.deb), then lintian's and hardening-check's word
# on it. Its Maintainer is the packager: DEBFULLNAME and DEBEMAIL.
deb: setup-tests
	@if [ -z "$${DEBFULLNAME:-}" ] || [ -z "$${DEBEMAIL:-}" ]; then \
	  echo "make deb: set DEBFULLNAME and DEBEMAIL to your name and e-mail address, the package's Maintainer" >&2; \
	  exit 2; \
	fi
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANGLESTEP_TESTS=ON \
	  "-DANGLESTEP_MAINTAINER=$$DEBFULLNAME <$$DEBEMAIL>" >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@rm -f $(BUILD)/anglestep_*.deb
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@bash scripts/check-deb.sh $(BUILD)

.PHONY: measure
# Start-up time, peak memory, idle processor time, the cost of presenting and
# the walk's rate, in the window on a private Xvfb (optimised, in build-bench).
measure: setup-tests
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DANGLESTEP_TESTS=OFF >/dev/null
	@cmake --build build-bench -j$(JOBS) --target anglestep-en
	bash scripts/measure.sh build-bench

.PHONY: measure-present
# The share of a core that presenting takes at --speed max, program and X
# server, walks of radii and of dots, best of 5 (optimised, in build-bench).
measure-present: setup-tests
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DANGLESTEP_TESTS=OFF >/dev/null
	@cmake --build build-bench -j$(JOBS) --target anglestep-en
	bash scripts/present_share.sh window=build-bench/anglestep-en renderer=build-bench/anglestep-en,SDL_RENDER_DRIVER=software

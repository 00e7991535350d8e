# Everyday targets. Each one first installs what is missing (scripts/setup.sh).
BUILD   ?= build
EDITION ?= en
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
ARGS    ?=

.PHONY: all setup build run test bench pictures clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Opens the chosen edition in a window: make run EDITION=nl for the Dutch one.
run: build
	./$(BUILD)/anglestep-$(EDITION) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)

# The README's pictures, rendered headless from key scripts.
pictures: build
	bash scripts/pictures.sh $(BUILD) docs

# Benchmarks (Google Benchmark) in an optimised build, with the ratios real / limit.
bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DANGLESTEP_TESTS=OFF >/dev/null
	@cmake --build build-bench -j$(JOBS) --target anglestep_bench
	./build-bench/bench/anglestep_bench $(BENCH_ARGS)

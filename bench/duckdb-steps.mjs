// The reference figures beside scale_bench: the same steps on the same generated
// file in an in-memory DuckDB database with all cores. Times cover the statement
// alone (the engine's start is not counted).
// usage: node bench/duckdb-steps.mjs FILE OUTDIR [SPILLDIR]   (run by bench/run-scale.sh)
import { DuckDBInstance } from '@duckdb/node-api';
import { statSync, rmSync, openSync, fsyncSync, closeSync } from 'node:fs';
import { join } from 'node:path';

const [file, outDir, spillDir = outDir] = process.argv.slice(2);
const instance = await DuckDBInstance.create(':memory:');
const db = await instance.connect();
const out = join(outDir, 'duckdb-bench-out.csv');
// The machine is shared: DuckDB spills to the spill folder beyond this much memory.
await db.run(`SET memory_limit = '${process.env.DUCKDB_MEMORY ?? '8GB'}'`);
await db.run(`SET temp_directory = '${spillDir.replaceAll("'", "''")}'`);

// ONLY=step,... as for scale_bench: the load always runs.
const only = process.env.ONLY ? new Set(['load', ...process.env.ONLY.split(',')]) : null;

async function step(name, sql) {
  if (only && !only.has(name)) return;
  const t0 = performance.now();
  await db.run(sql);
  const s = (performance.now() - t0) / 1000;
  console.log(`duckdb ${name.padEnd(12)} ${s.toFixed(3)} s`);
}

const src = file.replaceAll("'", "''");
await step('load', `CREATE TABLE t AS SELECT * FROM read_csv('${src}', delim=';', header=true)`);
await step('sort-numeric', 'CREATE TABLE s1 AS SELECT * FROM t ORDER BY Amount');
await db.run('DROP TABLE IF EXISTS s1');
await step('sort-text', 'CREATE TABLE s2 AS SELECT * FROM t ORDER BY lower(Name)');
await db.run('DROP TABLE IF EXISTS s2');
await step('filter', "CREATE TABLE f AS SELECT * FROM t WHERE City ILIKE 'l%'");
await db.run('DROP TABLE IF EXISTS f');
// The search: every column's text for one that is in none.
const columns = (await db.runAndReadAll('DESCRIBE t')).getRows().map((r) => String(r[0]));
const anyField = columns.map((c) => `CAST("${c.replaceAll('"', '""')}" AS VARCHAR) ILIKE '%zqxj%'`).join(' OR ');
await step('search', `CREATE TABLE q AS SELECT * FROM t WHERE ${anyField}`);
await db.run('DROP TABLE IF EXISTS q');
await step('write-csv', `COPY t TO '${out.replaceAll("'", "''")}' (DELIMITER ';', HEADER)`);
if (!only || only.has('write-csv')) {
  console.log(`duckdb written ${statSync(out).size} bytes`);
  // DuckDB does not sync what it writes: the same write once more, with the file's fsync
  // after it, is the like-for-like figure for a save that does.
  rmSync(out, { force: true });
  const t0 = performance.now();
  await db.run(`COPY t TO '${out.replaceAll("'", "''")}' (DELIMITER ';', HEADER)`);
  const fd = openSync(out, 'r+');
  fsyncSync(fd);
  closeSync(fd);
  console.log(`duckdb write-synced ${((performance.now() - t0) / 1000).toFixed(3)} s`);
}
rmSync(out, { force: true });
console.log(`duckdb peak ${(process.resourceUsage().maxRSS / 1024).toFixed(0)} MB`);

import { utf8Length } from './paths';
import { invalidArgument } from './StoreError';
import { Timestamp } from './Timestamp';
import type { StoreValue } from './codec';

/** The field name the server reads as "the document's id". */
export const DOCUMENT_ID_FIELD = '__name__';

/** A field to filter or order by; only `documentId()` needs one, other fields are given as dotted text. */
export class FieldPath {
  private static readonly documentIdPath = new FieldPath(DOCUMENT_ID_FIELD);

  private constructor(readonly canonical: string) {}

  static documentId(): FieldPath {
    return FieldPath.documentIdPath;
  }

  isEqual(other: FieldPath): boolean {
    return other.canonical === this.canonical;
  }
}

/** The sentinel for ordering or filtering by document id. */
export function documentId(): FieldPath {
  return FieldPath.documentId();
}

export type FieldInput = string | FieldPath;

/** Fields a query may name: the server puts them into SQL, so it allows only these. */
const QUERY_FIELD_SEGMENT = /^[A-Za-z0-9_]+$/;
export const MAX_QUERY_FIELD_BYTES = 256;

function invalidField(field: unknown, why: string): never {
  throw invalidArgument(`Invalid field path ${JSON.stringify(field) ?? String(field)}: ${why}`);
}

/** A dotted path such as "stats.views" (any keys but empty ones), or "__name__" for documentId(). */
export function fieldName(field: FieldInput): string {
  if (field instanceof FieldPath) return field.canonical;
  if (typeof field !== 'string') invalidField(field, 'not text');
  if (field.split('.').some((segment) => segment === '')) invalidField(field, 'a segment is empty');
  return field;
}

/** A field a query may filter or order by: dotted segments of letters, digits and "_", or documentId(). */
export function queryFieldName(field: FieldInput): string {
  const name = fieldName(field);
  if (name === DOCUMENT_ID_FIELD) return name;
  if (!name.split('.').every((segment) => QUERY_FIELD_SEGMENT.test(segment))) {
    invalidField(name, 'queries can only use letters, digits and "_" in field names');
  }
  if (utf8Length(name) > MAX_QUERY_FIELD_BYTES) invalidField(name, `longer than ${MAX_QUERY_FIELD_BYTES} bytes`);
  return name;
}

/** The value at a dotted path inside decoded document data, or undefined when any step is missing. */
export function readField(data: { [key: string]: StoreValue }, field: string): StoreValue | undefined {
  let current: StoreValue | undefined = data;
  for (const segment of field.split('.')) {
    if (
      current === null ||
      typeof current !== 'object' ||
      Array.isArray(current) ||
      current instanceof Timestamp ||
      !Object.hasOwn(current, segment)
    ) {
      return undefined;
    }
    current = (current as { [key: string]: StoreValue })[segment];
  }
  return current;
}

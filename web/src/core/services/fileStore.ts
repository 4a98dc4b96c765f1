import { useEffect, useState } from 'react';
import { db } from '../store';
import { currentAuthToken } from '../store/authToken';
import { StoreError } from '../store/StoreError';

/** The largest file the server takes (its `files.max_mb` setting, 5 MiB by default). */
export const MAX_UPLOAD_BYTES = 5 * 1024 * 1024;

/** Where the server's file store answers; stored records hold addresses below it. */
export const FILE_ROUTE = '/v1/files/';

export interface UploadedFile {
  /** The address records store ("/v1/files/<id>"). */
  url: string;
  /** The media type the server found in the content. */
  type: string;
  size: number;
}

export function isStoredFile(address: string | undefined | null): address is string {
  return typeof address === 'string' && address.startsWith(FILE_ROUTE);
}

async function authHeaders(): Promise<Record<string, string>> {
  const token = await currentAuthToken();
  return token === null ? {} : { Authorization: `Bearer ${token}` };
}

/** Uploads one file to the server's file store and answers its address. */
export async function uploadFile(file: Blob): Promise<UploadedFile> {
  const response = await fetch(`${db.origin}/v1/files`, {
    method: 'POST',
    credentials: 'include',
    headers: { ...(await authHeaders()), 'Content-Type': 'application/octet-stream' },
    body: file,
  });
  const body: unknown = await response.json().catch(() => undefined);
  if (typeof body === 'object' && body !== null) {
    const answer = body as { result?: UploadedFile; error?: { code?: unknown; message?: unknown } };
    if (answer.error) throw StoreError.fromServer(answer.error.code, answer.error.message);
    if (answer.result) return answer.result;
  }
  throw new StoreError(response.status === 413 ? 'invalid-argument' : 'internal', `The upload was answered ${response.status}`);
}

/**
 * Reads a stored file. The server lets a caller read it only through a record that holds its
 * address, so the path of that record (e.g. "ideas/abc/messages/xyz") goes along.
 */
export async function fetchStoredFile(address: string, recordPath: string): Promise<Blob> {
  const url = `${db.origin}${address}${address.includes('?') ? '&' : '?'}in=${encodeURIComponent(recordPath)}`;
  const response = await fetch(url, { credentials: 'include', headers: await authHeaders() });
  if (!response.ok) throw new StoreError(response.status === 404 ? 'not-found' : 'permission-denied', `The file was answered ${response.status}`);
  return response.blob();
}

/** Saves a file under `name`: a stored file is fetched first, any other address is opened as it is. */
export async function downloadFile(address: string, recordPath: string, name: string): Promise<void> {
  const href = isStoredFile(address) ? URL.createObjectURL(await fetchStoredFile(address, recordPath)) : address;
  const link = document.createElement('a');
  link.href = href;
  link.download = name;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  if (href !== address) setTimeout(() => URL.revokeObjectURL(href), 60_000);
}

/**
 * An address an <img> or a new window can show: a stored file becomes an object URL (released
 * when the component goes away), older inline data URLs and web addresses are used as they are.
 */
export function useFileUrl(address: string | undefined, recordPath: string): string | undefined {
  const stored = isStoredFile(address);
  const [objectUrl, setObjectUrl] = useState<string | undefined>(undefined);
  useEffect(() => {
    if (!stored || address === undefined) return undefined;
    let cancelled = false;
    let created: string | undefined;
    fetchStoredFile(address, recordPath)
      .then((blob) => {
        if (cancelled) return;
        created = URL.createObjectURL(blob);
        setObjectUrl(created);
      })
      .catch(() => {
        if (!cancelled) setObjectUrl(undefined);
      });
    return () => {
      cancelled = true;
      if (created) URL.revokeObjectURL(created);
    };
  }, [stored, address, recordPath]);
  return stored ? objectUrl : address;
}

import type { StoredTime } from './user';
import type { ResourceCategory } from '../vocabulary.generated';

/** Public feedback on an idea (ideas/{id}/comments), plus its id. */
export interface IdeaComment {
  id: string;
  ideaId: string;
  userId: string;
  userDisplayName: string;
  userAvatarUrl: string;
  text: string;
  /** Server time. */
  timestamp: StoredTime;
}

/** Who is typing in an idea's team chat (ideas/{id}/typingUsers/{account id}). */
export interface TypingUser {
  id: string;
  displayName: string;
  lastTyped: StoredTime;
}

/** One entry of an idea's resource library (ideas/{id}/resources), plus its id. */
export interface Resource {
  id: string;
  ideaId: string;
  name: string;
  url: string;
  description?: string;
  category?: ResourceCategory;
  addedBy: string;
  upvotes: string[];
  /** "ai" for entries that came from the AI, "user" otherwise. */
  source?: 'ai' | 'user';
  createdAt?: StoredTime;
  price?: string;
  rating?: string;
  availability?: string;
  deliveryTime?: string;
  marketplace?: string;
  imageUrl?: string;
}

/** The fields a resource is added with; empty (null or undefined) ones are not stored. */
export type ResourceInput = {
  [Field in keyof Omit<Resource, 'id' | 'ideaId' | 'createdAt'>]?: Resource[Field] | null;
} & { name: string; url: string };

/** The fields the library's edit dialog changes. */
export type ResourceUpdate = Partial<Omit<Resource, 'id' | 'ideaId' | 'createdAt' | 'addedBy' | 'upvotes'>>;

/** A file attached to a team chat message; new messages hold a file-store address in `downloadUrl`. */
export interface ChatAttachment {
  name: string;
  type?: string;
  mimeType?: string;
  size?: number;
  downloadUrl?: string;
  /** Older messages carry the whole file inline. */
  dataUrl?: string;
  webViewLink?: string;
}
